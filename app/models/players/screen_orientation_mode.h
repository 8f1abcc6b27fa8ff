#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace vp {

// How a player turns its picture. `auto` is a C++ keyword, so the player's own rotation is
// called `automatic` here; its wire name stays "auto".
enum class ScreenOrientationMode {
    automatic,
    portrait,
    landscape,
};

inline constexpr std::array<ScreenOrientationMode, 3> allScreenOrientationModes = {
    ScreenOrientationMode::automatic,
    ScreenOrientationMode::portrait,
    ScreenOrientationMode::landscape,
};

// "auto", "portrait" or "landscape".
QString wireName(ScreenOrientationMode mode);

// The mode whose wire name is exactly `wire`; none for any other text.
std::optional<ScreenOrientationMode> orientationModeFromWire(QStringView wire);

} // namespace vp
