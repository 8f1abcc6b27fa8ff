/*
 * Compares the orientation a screen type needs with the one the player's reported size shows, and
 * gives a change only when they differ.
 */
#include "models/players/orientation_change.h"

#include "models/players/screen_type_info.h"

namespace vp {

std::optional<OrientationChange> orientationChangeFor(ScreenType type,
                                                      const std::optional<DeviceInfo> &info)
{
    const std::optional<ScreenOrientationMode> needed = requiredOrientation(type);
    if (!needed || !info || info->width <= 0 || info->height <= 0) return std::nullopt;
    // A 1080 × 1920 picture is taller than wide, so it shows portrait; given the landscape type,
    // the change is portrait to landscape.
    const ScreenOrientationMode shown = info->height > info->width
                                            ? ScreenOrientationMode::portrait
                                            : ScreenOrientationMode::landscape;
    if (shown == *needed) return std::nullopt;
    return OrientationChange{shown, *needed};
}

} // namespace vp
