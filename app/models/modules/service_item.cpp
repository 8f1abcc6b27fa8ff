/*
 * Reads and writes the settings that service modules keep inside a PlaylistItem's extra JSON,
 * under a key taken from the module's kind. serviceModuleItem copies the edited settings and adds
 * calendar credentials from ApiKeys for door signs and for each availability room that has no
 * player of its own. It then stores the settings, with an optional files map, either in a new item
 * made by moduleItem or in a copy of an existing item. serviceConfigKey supplies the key to both
 * the writer and serviceConfig, so they agree; raw types outside the service family fall back to
 * the queue's key.
 */
#include "models/modules/service_item.h"

#include "config/api_keys.h"
#include "models/item_kind.h"
#include "models/modules/round_item.h"

namespace vp {

namespace {

// Returns the kind only when the raw type is known and belongs to the service family; otherwise it
// returns null, which callers treat as the queue.
const ItemKind *serviceKind(QStringView rawType)
{
    const ItemKind *kind = ItemKind::ofRawType(rawType);
    return kind && kind->family == ItemFamily::service ? kind : nullptr;
}

// True only when the key exists and holds a non-empty string. A number, null or "" gives false,
// and whitespace-only text counts as non-empty because nothing is trimmed here.
bool isNonEmptyText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() && !it->get_ref<const std::string &>().empty();
}

// The key must exist and not be null; an empty string, 0 or false still counts as a value.
bool hasValue(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

} // namespace

QString serviceConfigKey(const QString &rawType)
{
    const ItemKind *kind = serviceKind(rawType);
    // settingsKey is a narrow C string, so it is wrapped as Latin-1 to build the QString.
    return QLatin1String((kind ? *kind : ItemKind::of(KindId::queue)).settingsKey);
}

bool ServiceItem::isServiceModule(const PlaylistItem &item)
{
    // An item whose kind is unknown gives null and is not a service module.
    const ItemKind *kind = ItemKind::of(item);
    return kind && kind->family == ItemFamily::service;
}

Json ServiceItem::serviceConfig(const PlaylistItem &item)
{
    // An item without a raw type is looked up with an empty string, and so resolves to the queue's
    // key.
    return extraObject(item, json::toStd(serviceConfigKey(item.rawType.value_or(QString()))));
}

void applyCalendarCredentials(const ApiKeys &keys, Json &settings)
{
    // Settings that are not an object are left exactly as they are.
    if (!settings.is_object()) return;
    const auto calendar = settings.find("calendarId");
    // A calendar counts only when calendarId is a string that is still non-empty after trimming.
    const bool usableCalendar =
        calendar != settings.end() && calendar->is_string() &&
        !json::toQString(calendar->get_ref<const std::string &>()).trimmed().isEmpty();
    if (usableCalendar) {
        const auto provider = settings.find("provider");
        const bool ms365 = provider != settings.end() && provider->is_string() &&
                           provider->get_ref<const std::string &>() == "ms365";
        // Any provider other than exactly "ms365", including a missing one, gets the service
        // account email and key, overwriting whatever was stored there.
        if (!ms365) {
            settings["email"] = json::text(keys.calendarServiceAccountEmail);
            settings["key"] = json::text(keys.calendarServiceAccountKey);
            return;
        }
        const auto email = settings.find("email");
        const bool siteEmail = email != settings.end() && email->is_string() &&
                               email->get_ref<const std::string &>().starts_with("ms365site:");
        // A Microsoft 365 calendar keeps its own credentials only when email starts with
        // "ms365site:" and key is non-empty text. Otherwise both are erased below.
        if (siteEmail && isNonEmptyText(settings, "key")) return;
    } else {
        // Without a usable calendar, calendarId and provider are removed here, and control then
        // falls through to also remove email and key.
        settings.erase("calendarId");
        settings.erase("provider");
    }
    settings.erase("email");
    settings.erase("key");
}

PlaylistItem serviceModuleItem(const ApiKeys &keys, const Json &settings, int durationSec,
                               const std::optional<PlaylistItem> &existing, const QString &rawType,
                               const std::optional<Json> &files)
{
    // Settings that are not an object are replaced by an empty object, so the stored value is
    // always an object.
    Json copy = settings.is_object() ? settings : Json::object();
    const ItemKind *kind = serviceKind(rawType);
    const KindId id = kind ? kind->id : KindId::queue;
    if (id == KindId::availability) {
        const auto rooms = copy.find("rooms");
        if (rooms != copy.end() && rooms->is_array()) {
            Json rebuilt = Json::array();
            for (const Json &room : *rooms) {
                // Room entries that are not objects are dropped from the rebuilt array.
                if (!room.is_object()) continue;
                Json roomCopy = room;
                // Rooms shown by a player of their own keep their settings untouched.
                if (!hasValue(roomCopy, "deviceId") && !hasValue(roomCopy, "host")) {
                    applyCalendarCredentials(keys, roomCopy);
                }
                rebuilt.push_back(std::move(roomCopy));
            }
            copy["rooms"] = std::move(rebuilt);
        }
    } else if (id == KindId::doorSign) {
        applyCalendarCredentials(keys, copy);
    }

    const std::string key = json::toStd(serviceConfigKey(rawType));
    // A files value that is missing, not an object or empty all count as no files.
    const bool withFiles = files && files->is_object() && !files->empty();

    if (!existing) {
        Json extra = Json::object();
        extra[key] = std::move(copy);
        if (withFiles) extra[kLegalFilesKey] = *files;
        // A new item's extra holds only the settings and, when they are given, the files.
        return moduleItem(QString(), rawType, durationSec, std::move(extra));
    }
    Json extra = existing->extra.is_object() ? existing->extra : Json::object();
    extra[key] = std::move(copy);
    // An existing item keeps its other extra keys. Its old files are always removed first, so
    // calling without files leaves the module with none.
    extra.erase(kLegalFilesKey);
    if (withFiles) extra[kLegalFilesKey] = *files;
    return existing->copyWith({.durationSec = durationSec, .extra = std::move(extra)});
}

} // namespace vp
