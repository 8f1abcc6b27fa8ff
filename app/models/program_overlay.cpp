/*
 * Writes a programme's overlay to JSON and reads it back; fromJson takes each field by its key
 * with a default.
 */
#include "models/program_overlay.h"

namespace vp {

Json ProgramOverlay::toJson() const
{
    Json object = Json::object();
    object["enabled"] = enabled;
    // Unset logo and feed paths are left out rather than written as null.
    if (logoLocalPath) object["logoLocalPath"] = json::text(*logoLocalPath);
    object["showClock"] = showClock;
    object["clockFormat"] = json::text(clockFormat);
    object["newsTickerEnabled"] = newsTickerEnabled;
    if (newsTickerFeedUrl) object["newsTickerFeedUrl"] = json::text(*newsTickerFeedUrl);
    return object;
}

ProgramOverlay ProgramOverlay::fromJson(const Json *object)
{
    ProgramOverlay overlay;
    // The defaults read below match the member initialisers, so an empty object also reads back as
    // a new programme's overlay.
    if (!object || object->is_null()) return overlay;
    json::requireObject(*object, "overlay");
    overlay.enabled = json::boolean(*object, "enabled", false);
    overlay.logoLocalPath = json::optString(*object, "logoLocalPath");
    overlay.showClock = json::boolean(*object, "showClock", true);
    overlay.clockFormat = json::string(*object, "clockFormat", QStringLiteral("HH:mm"));
    overlay.newsTickerEnabled = json::boolean(*object, "newsTickerEnabled", false);
    overlay.newsTickerFeedUrl = json::optString(*object, "newsTickerFeedUrl");
    return overlay;
}

} // namespace vp
