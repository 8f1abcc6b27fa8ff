/*
 * Implements the typed reads of a module's settings map and the static helpers that edit a copy of
 * it and build the saved item. Reads look a key up in the map kept since opening, and fall back to
 * the caller's default whenever the value is missing or of another type. The writers remove a key
 * rather than store an empty or automatic value. saveRound and saveInfo build the item first and
 * apply the legal-files rule last.
 */
#include "models/modules/module_settings.h"

#include "models/modules/info_item.h"
#include "models/modules/round_item.h"
#include "models/modules/service_item.h"
#include "utils/color_hex.h"
#include "utils/whole_number.h"

namespace vp {

namespace {

std::string keyOf(std::string_view key)
{
    return std::string(key);
}

} // namespace

// A value that is not an object, such as null, an array or a number, becomes an empty object, so
// every later find runs on an object.
ModuleSettings::ModuleSettings(Json opened)
    : m_opened(opened.is_object() ? std::move(opened) : Json::object())
{}

const Json *ModuleSettings::find(std::string_view key) const
{
    const auto it = m_opened.find(keyOf(key));
    return it == m_opened.end() ? nullptr : &*it;
}

bool ModuleSettings::boolean(std::string_view key, bool fallback) const
{
    const Json *value = find(key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

QString ModuleSettings::text(std::string_view key, const QString &fallback) const
{
    const Json *value = find(key);
    return value && value->is_string() ? json::toQString(value->get<std::string>()) : fallback;
}

QString ModuleSettings::oneOf(std::string_view key, const QStringList &values,
                              const QString &fallback) const
{
    // The type is checked before the comparison, so a value that is not text gives the fallback.
    if (!hasText(key)) return fallback;
    const QString stored = text(key);
    return values.contains(stored) ? stored : fallback;
}

QColor ModuleSettings::color(std::string_view key, const QColor &fallback) const
{
    // A stored empty text still reaches colorFromHex, which decides what it yields.
    if (!hasText(key)) return fallback;
    return colorFromHex(text(key), fallback);
}

bool ModuleSettings::hasText(std::string_view key) const
{
    const Json *value = find(key);
    return value && value->is_string();
}

void ModuleSettings::setOrRemoveText(Json &settings, std::string_view key, const QString &text)
{
    // A text of only blanks counts as empty and removes the key.
    const QString trimmed = text.trimmed();
    setOrRemove(settings, key,
                trimmed.isEmpty() ? std::nullopt : std::optional<Json>(json::text(trimmed)));
}

void ModuleSettings::setOrRemove(Json &settings, std::string_view key,
                                 const std::optional<Json> &value)
{
    // A settings value that is not an object is replaced by an empty one, dropping what it held.
    if (!settings.is_object()) settings = Json::object();
    if (value) {
        settings[keyOf(key)] = *value;
    } else {
        settings.erase(keyOf(key));
    }
}

void ModuleSettings::setColor(Json &settings, std::string_view key, const QColor &color)
{
    setOrRemove(settings, key, json::text(colorToHex(color)));
}

ModuleDuration ModuleSettings::durationFor(const QString &rawType)
{
    const ItemKind *kind = ItemKind::ofRawType(rawType);
    // An unknown raw type gets a default-constructed ModuleDuration.
    return kind ? kind->duration : ModuleDuration{};
}

int ModuleSettings::durationSec(const QString &text, const QString &rawType)
{
    // The kind's fallback and the lowest duration of 3 are handed to durationFromText, which turns
    // the typed text into seconds.
    return durationFromText(text, durationFor(rawType).fallback, kLowestDuration);
}

PlaylistItem ModuleSettings::saveRound(const ApiKeys &keys, const Json &settings, int durationSec,
                                       const std::optional<PlaylistItem> &initial,
                                       const QString &rawType, Files files, const Json &fileMap)
{
    // The item is built even for an edit, so the round settings carry what roundItem adds, such as
    // the service key.
    PlaylistItem built =
        roundItem(keys, settings, durationSec, initial ? initial->id : QString(), rawType);
    if (initial) {
        Json extra = initial->extra.is_object() ? initial->extra : Json::object();
        // Only the round settings move over; the edited item keeps its identifier, its fields and
        // its other extra keys.
        extra[kRoundSettingsKey] = built.extra[kRoundSettingsKey];
        built = initial->copyWith({.durationSec = durationSec, .extra = std::move(extra)});
    }
    applyFiles(built, files, fileMap);
    return built;
}

PlaylistItem ModuleSettings::saveInfo(const ApiKeys &keys, const Json &settings, int durationSec,
                                      const std::optional<PlaylistItem> &initial,
                                      const QString &rawType, Files files, const Json &fileMap)
{
    PlaylistItem built = infoModuleItem(keys, settings, durationSec, initial, rawType);
    applyFiles(built, files, fileMap);
    return built;
}

void ModuleSettings::applyFiles(PlaylistItem &item, Files files, const Json &fileMap)
{
    // With keepEdited nothing is touched, not even an extra that is not an object.
    if (files == Files::keepEdited) return;
    if (!item.extra.is_object()) item.extra = Json::object();
    item.extra.erase(kLegalFilesKey);
    // An empty map or one that is not an object leaves the key removed, so replacing with no files
    // clears them.
    if (fileMap.is_object() && !fileMap.empty()) item.extra[kLegalFilesKey] = fileMap;
}

} // namespace vp
