#pragma once

#include "models/players/device_info.h"
#include "models/players/discovered_device.h"
#include "models/players/screen_type.h"

#include <QString>

#include <optional>

namespace vp {

// What a player tells about its screen: the type it names, its picture size in pixels (0 when
// unknown) and its number of faces.
struct ScreenFacts
{
    std::optional<QString> screenType{};
    int width = 0;
    int height = 0;
    int faceCount = 1;
};

// The one rule that guesses a screen type: the type the player names, else two faces or more
// make a double face, else (with both sides known) equal sides a round screen, a ratio of the
// longer to the shorter side of 2.5 or more a banner, and a plain rectangle otherwise. Nothing
// when it names no type, has one face and no known size.
std::optional<ScreenType> inferScreenType(const ScreenFacts &facts);

// The guess from what a player announced on the network. An announcement without a size
// suggests only the type it names: a face count alone is too little to go on.
std::optional<ScreenType> announcedScreenType(const std::optional<DiscoveredDevice> &announced);

// The guess from a player's information; there always is one (landscape when nothing is known).
ScreenType screenTypeFromInfo(const DeviceInfo &info);

} // namespace vp
