/*
 * Reconciles a stored player record's screen type with the one the player reports, in a fixed
 * order: a missing wire name is filled first, then the pending type is decided.
 */
#include "models/players/screen_type_settlement.h"

namespace vp {

std::optional<ScreenType> settleScreenType(Device &device, const std::optional<QString> &reported)
{
    if (!device.screenTypeWire()) device.setScreenTypeWire(reported);
    if (!device.screenTypePending) return std::nullopt;
    if (device.screenType && !reported) return device.screenType;
    device.screenTypePending = false;
    return std::nullopt;
}

} // namespace vp
