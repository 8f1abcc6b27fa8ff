/*
 * Converts a SavedPlaylist to and from the JSON kept in the local store and in export files, and
 * makes edited copies of it. Both fromJson overloads share one template. Given a mutable object,
 * it moves each item out and clears what is left of it as it goes; given a const object, it
 * copies. Optional fields are written only when set, and on reading, missing ones take their
 * defaults, with "updatedAt" taking the time of reading.
 */
#include "models/saved_playlist.h"

#include "config/api_keys.h"
#include "utils/iso_date.h"

namespace vp {

// Each item is written in its local form through `keys`. Optional fields are left out when unset,
// and roundScreen is written only when true, so a false one and a missing one read back alike.
Json SavedPlaylist::toJson(const ApiKeys &keys) const
{
    Json object = Json::object();
    object["localId"] = json::text(localId);
    object["name"] = json::text(name);
    object["loop"] = loop;
    Json list = Json::array();
    for (const PlaylistItem &item : items)
        list.push_back(item.toLocalJson(keys));
    object["items"] = std::move(list);
    object["overlay"] = overlay.toJson();
    object["theme"] = json::text(theme);
    // An unset date is left out rather than written invalid; fromJson then dates the record at the
    // time it is read.
    if (updatedAt.isValid()) object["updatedAt"] = json::text(formatLocalIso(updatedAt));
    if (lastSentToDeviceId) object["lastSentToDeviceId"] = json::text(*lastSentToDeviceId);
    if (lastSentVersion) object["lastSentVersion"] = json::text(*lastSentVersion);
    if (roundScreen) object["roundScreen"] = true;
    return object;
}

namespace {

// `Input` is Json, whose items are taken out of it, or const Json, copied.
template <typename Input> SavedPlaylist playlistFromJson(Input &object, const QDateTime &now)
{
    // Refuses a value that is not an object before any field is read; "programme" is the name the
    // error gives.
    json::requireObject(object, "programme");
    SavedPlaylist playlist;
    const std::optional<QString> localId = json::optString(object, "localId");
    // Unlike every other field, localId has no default: a record without it is refused rather than
    // given an empty id.
    if (!localId) throw JsonTypeError("localId", "un texte");
    playlist.localId = *localId;
    playlist.name = json::string(object, "name");
    playlist.loop = json::boolean(object, "loop", true);
    if (const Json *found = json::optArray(object, "items")) {
        // When Input is const Json, the cast changes nothing. When it is Json, it removes the
        // const that optArray added, so that the items of a movable object can be taken.
        auto &items = const_cast<Input &>(*found);
        playlist.items.reserve(qsizetype(items.size()));
        for (auto &item : items) {
            json::requireObject(item, "items");
            // The choice is made at compile time: only the mutable instantiation moves items and
            // nulls the emptied slots.
            if constexpr (std::is_const_v<Input>)
                playlist.items.append(PlaylistItem::fromJson(item));
            else {
                playlist.items.append(PlaylistItem::fromJson(std::move(item)));
                // What is left of it, its keys, goes at once: an item may have thousands.
                item = nullptr;
            }
        }
    }
    playlist.overlay = ProgramOverlay::fromJson(json::optObject(object, "overlay"));
    playlist.theme = json::string(object, "theme", QStringLiteral("noir"));
    const std::optional<QString> updatedAt = json::optString(object, "updatedAt");
    // A missing "updatedAt" and one that does not parse are treated alike: both fall back to
    // `now`.
    playlist.updatedAt =
        (updatedAt ? parseIsoDateTime(*updatedAt) : std::nullopt).value_or(PreciseDateTime(now));
    playlist.lastSentToDeviceId = json::optString(object, "lastSentToDeviceId");
    playlist.lastSentVersion = json::optString(object, "lastSentVersion");
    playlist.roundScreen = json::boolean(object, "roundScreen", false);
    return playlist;
}

} // namespace

SavedPlaylist SavedPlaylist::fromJson(const Json &object, const QDateTime &now)
{
    return playlistFromJson(object, now);
}

SavedPlaylist SavedPlaylist::fromJson(Json &&object, const QDateTime &now)
{
    return playlistFromJson(object, now);
}

SavedPlaylist SavedPlaylist::copyWith(const SavedPlaylistChanges &changes) const
{
    SavedPlaylist copy = *this;
    if (changes.name) copy.name = *changes.name;
    if (changes.updatedAt) copy.updatedAt = *changes.updatedAt;
    // The optional is assigned whole, but only when it holds a value, so an empty one in `changes`
    // leaves the stored value untouched.
    if (changes.lastSentToDeviceId) copy.lastSentToDeviceId = changes.lastSentToDeviceId;
    if (changes.lastSentVersion) copy.lastSentVersion = changes.lastSentVersion;
    if (changes.roundScreen) copy.roundScreen = *changes.roundScreen;
    return copy;
}

} // namespace vp
