#include "models/players/device_info.h"

namespace vp {

DeviceInfo DeviceInfo::fromJson(const Json &json)
{
    json::requireObject(json, "informations de l’écran");
    DeviceInfo info;
    info.id = json::string(json, "id");
    info.width = json::optInt<int>(json, "width").value_or(0);
    info.height = json::optInt<int>(json, "height").value_or(0);
    info.currentPlaylistVersion = json::optString(json, "currentPlaylistVersion");
    info.currentPlaylistName = json::optString(json, "currentPlaylistName");
    info.batteryPercent = json::optInt<int>(json, "batteryPercent");
    info.appVersion = json::optString(json, "appVersion");
    info.orientationMode = json::string(json, "orientationMode", QStringLiteral("auto"));
    info.faceCount = json::optInt<int>(json, "faceCount").value_or(1);
    info.screenType = json::optString(json, "screenType");
    info.shortId = json::optString(json, "shortId");
    info.board = json::optString(json, "board");
    info.vitrelBoard = json::optBool(json, "vitrelBoard");
    return info;
}

} // namespace vp
