/*
 * Parses a player's reply to the information request into DeviceInfo, with defaults for absent
 * sizes, orientation and face count. reads lists the keys that parse looks at, so callers can tell
 * which keys fromJson reads.
 */
#include "models/players/device_info.h"

#include <algorithm>
#include <array>

namespace vp {

DeviceInfo DeviceInfo::fromJson(const Json &json)
{
    json::requireObject(json, "informations de l’écran");
    DeviceInfo info;
    info.id = json::string(json, "id");
    // Absent width or height read as 0 rather than failing.
    info.width = json::optInt<int>(json, "width").value_or(0);
    info.height = json::optInt<int>(json, "height").value_or(0);
    info.currentPlaylistVersion = json::optString(json, "currentPlaylistVersion");
    info.currentPlaylistName = json::optString(json, "currentPlaylistName");
    info.batteryPercent = json::optInt<int>(json, "batteryPercent");
    info.appVersion = json::optString(json, "appVersion");
    info.orientationMode = json::string(json, "orientationMode", QStringLiteral("auto"));
    // An absent faceCount reads as a single-sided player.
    info.faceCount = json::optInt<int>(json, "faceCount").value_or(1);
    info.screenType = json::optString(json, "screenType");
    info.shortId = json::optString(json, "shortId");
    info.board = json::optString(json, "board");
    // Stays none when absent, which the information card treats as ours unless the board name
    // starts with "PC ".
    info.vitrelBoard = json::optBool(json, "vitrelBoard");
    return info;
}

bool DeviceInfo::reads(std::string_view key)
{
    // Must name exactly the keys fromJson reads; a key read there but missing here makes reads
    // answer false for it.
    static constexpr std::array<std::string_view, 13> keys = {"id",
                                                              "width",
                                                              "height",
                                                              "currentPlaylistVersion",
                                                              "currentPlaylistName",
                                                              "batteryPercent",
                                                              "appVersion",
                                                              "orientationMode",
                                                              "faceCount",
                                                              "screenType",
                                                              "shortId",
                                                              "board",
                                                              "vitrelBoard"};
    // Exact, case-sensitive match over the thirteen entries, so "Width" is not one of the keys
    // read.
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace vp
