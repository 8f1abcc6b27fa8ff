/*
 * Maps the four info modules between their flat raw types, their round forms and the keys that
 * hold their settings, and builds or updates a module item carrying those settings. Every lookup
 * scans kInfoModules. The flat-only checks match the base type alone, while the family checks also
 * accept a round form. Any round raw type keeps its settings under "round".
 */
#include "models/info_item.h"

#include "config/api_keys.h"
#include "models/round_item.h"

namespace vp {

namespace {

struct InfoModule
{
    const char *baseType;
    const char *roundForm; // nullptr: no round form
    const char *settingsKey;
    const char *title;
};

// "round_finance" is the currency-rate round module, not a round form of "finance".
constexpr InfoModule kInfoModules[] = {
    {"world_clock", "round_world_clock", "world", "Horloge mondiale"},
    {"day_info", "round_day", "day", "Le jour"},
    {"birthdays", "round_birthdays", "birthdays", "Anniversaires"},
    {"finance", nullptr, "finance", "Finance"},
};

// Matches the flat raw type only, so "round_day" gives null here, and infoModuleTitle then falls
// back to roundModuleTitle.
const InfoModule *flatModule(const QString &rawType)
{
    for (const InfoModule &module : kInfoModules) {
        if (rawType == QLatin1String(module.baseType)) return &module;
    }
    return nullptr;
}

// Round raw types keep their settings under "round", like every round module.
std::string settingsKey(const QString &rawType)
{
    if (isRoundRawType(rawType)) return "round";
    if (const InfoModule *module = flatModule(rawType)) return module->settingsKey;
    // Text that is neither a round raw type nor a flat info module also maps to "round". That
    // includes the empty text, so moduleConfig reads "round" for an item that has no raw type.
    return "round";
}

} // namespace

std::optional<QString> infoBaseType(const QString &rawType)
{
    for (const InfoModule &module : kInfoModules) {
        if (rawType == QLatin1String(module.baseType) ||
            (module.roundForm && rawType == QLatin1String(module.roundForm))) {
            return QString::fromLatin1(module.baseType);
        }
    }
    return std::nullopt;
}

QString infoModuleTitle(const QString &rawType)
{
    if (const InfoModule *module = flatModule(rawType)) return QString::fromUtf8(module->title);
    return roundModuleTitle(rawType);
}

bool InfoItem::isInfoModule(const PlaylistItem &item)
{
    return item.type == PlaylistItemType::unknown && item.rawType && flatModule(*item.rawType);
}

bool InfoItem::isInfoFamilyModule(const PlaylistItem &item)
{
    // Unlike isInfoModule, this is also true for the three round forms. "round_finance" has no
    // entry in kInfoModules, so it is false for both checks.
    return item.type == PlaylistItemType::unknown && item.rawType &&
           infoBaseType(*item.rawType).has_value();
}

Json InfoItem::moduleConfig(const PlaylistItem &item)
{
    return extraObject(item, settingsKey(item.rawType.value_or(QString())));
}

PlaylistItem infoModuleItem(const ApiKeys &keys, const Json &settings, int durationSec,
                            const std::optional<PlaylistItem> &existing, const QString &rawType)
{
    const std::string key = settingsKey(rawType);
    Json copy = settings.is_object() ? settings : Json::object();
    // Only the flat finance module gets the key. It is written into the copy, so the caller's
    // settings are left as they were, and any "apiKey" already in them is overwritten.
    if (rawType == QLatin1String("finance")) copy["apiKey"] = json::text(keys.twelveDataApiKey);

    if (!existing) {
        if (isRoundRawType(rawType)) return roundItem(keys, copy, durationSec, QString(), rawType);
        Json extra = Json::object();
        extra[key] = std::move(copy);
        return moduleItem(QString(), rawType, durationSec, std::move(extra));
    }
    // An existing item keeps its other extra keys and all its other fields. Only the duration and
    // the settings under `key` change, so a round raw type here writes under "round".
    Json extra = existing->extra.is_object() ? existing->extra : Json::object();
    extra[key] = std::move(copy);
    return existing->copyWith({.durationSec = durationSec, .extra = std::move(extra)});
}

} // namespace vp
