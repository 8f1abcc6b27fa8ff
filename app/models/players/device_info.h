#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>
#include <string_view>

namespace vp {

// What a player answers to the information request.
struct DeviceInfo
{
    QString id{};
    int width = 0;
    int height = 0;
    // Version text of the programme the player plays (the manifest version it was sent with).
    std::optional<QString> currentPlaylistVersion{};
    std::optional<QString> currentPlaylistName{};
    std::optional<int> batteryPercent{};
    // Version of the player software.
    std::optional<QString> appVersion{};
    // Wire name of a ScreenOrientationMode as the player reports it ("auto", "portrait",
    // "landscape"); kept as text so a newer player's mode does not break the read.
    QString orientationMode = QStringLiteral("auto");
    // 2 for a double-sided player.
    int faceCount = 1;
    // Wire name of the screen type the player reports (see ScreenType).
    std::optional<QString> screenType{};
    // Short identifier shown to the user.
    std::optional<QString> shortId{};
    // Name of the player's hardware board.
    std::optional<QString> board{};
    // Whether the board is one of ours.
    std::optional<bool> vitrelBoard{};

    // Reads the reply object; keys it does not know are ignored, a known key with a value of the
    // wrong JSON type fails with JsonTypeError, as does a reply that is not an object.
    static DeviceInfo fromJson(const Json &json);
    // Whether fromJson reads the reply's key `key`: a reply parsed without the others reads the
    // same.
    static bool reads(std::string_view key);

    bool operator==(const DeviceInfo &) const = default;
};

} // namespace vp
