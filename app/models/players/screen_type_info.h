#pragma once

#include "models/players/screen_orientation_mode.h"
#include "models/players/screen_type.h"

#include <QString>

#include <optional>

namespace vp {

// The line shown under a screen type's name ("16:9, plus large que haut"…).
QString screenTypeDescription(ScreenType type);

// The picture orientation a screen of that type needs: portrait or landscape, none for round.
std::optional<ScreenOrientationMode> requiredOrientation(ScreenType type);

// The word used in questions: "portrait" or "paysage" (automatic has none and gives "auto").
QString orientationWord(ScreenOrientationMode mode);

} // namespace vp
