#pragma once

#include "models/players/device.h"
#include "models/players/screen_type.h"

#include <QString>

#include <optional>

namespace vp {

// What a player's answer settles of the screen type in its record `device`, the player reporting
// the type `reported` (its wire name; none when it reports none): a record without a type takes
// the reported one, and a type chosen here that has not reached the player is no longer pending
// once the player has a type of its own. Gives the type still to send to the player: the pending
// one, when the player reports none, which stays pending until it is delivered.
std::optional<ScreenType> settleScreenType(Device &device, const std::optional<QString> &reported);

} // namespace vp
