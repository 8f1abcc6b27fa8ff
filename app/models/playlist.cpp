/*
 * Writes a programme as the JSON a player receives, with each item serialised using the API keys,
 * and makes the version text from a time.
 */
#include "models/playlist.h"

#include "config/api_keys.h"

namespace vp {

Json Playlist::toJson(const ApiKeys &keys) const
{
    Json object = Json::object();
    object["version"] = json::text(version);
    object["name"] = json::text(name);
    object["loop"] = loop;
    Json list = Json::array();
    for (const PlaylistItem &item : items)
        list.push_back(item.toJson(keys));
    object["items"] = std::move(list);
    if (overlay) object["overlay"] = *overlay;
    return object;
}

QString Playlist::newVersion(const QDateTime &now)
{
    // Converted to UTC before formatting so that the trailing Z holds; milliseconds are dropped.
    return now.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + u'Z';
}

} // namespace vp
