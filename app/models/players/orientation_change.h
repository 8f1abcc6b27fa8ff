#pragma once

#include "models/players/device_info.h"
#include "models/players/screen_orientation_mode.h"
#include "models/players/screen_type.h"

#include <optional>

namespace vp {

// A player shows its picture in one orientation and the screen type chosen for it needs the
// other one.
struct OrientationChange
{
    ScreenOrientationMode shown;
    ScreenOrientationMode needed;

    bool operator==(const OrientationChange &) const = default;
};

// Whether giving a player of that information the type `type` calls for switching its picture
// orientation. Nothing when the type needs no orientation (round), when the player's size is not
// known, or when it already shows the right one; a square picture counts as landscape.
std::optional<OrientationChange> orientationChangeFor(ScreenType type,
                                                      const std::optional<DeviceInfo> &info);

} // namespace vp
