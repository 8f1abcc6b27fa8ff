#pragma once

#include "utils/color_scheme.h"

#include <QPalette>
#include <QRgb>

namespace vp {

// The brand colour every colour of the program is derived from.
inline constexpr QRgb kSeedColor = 0xFF0B3D5C;

// The program's one colour scheme (light, from kSeedColor). There is deliberately no dark
// variant: the program looks the same whatever the system setting.
const ColorScheme &appColorScheme();

// The scheme as a complete Qt palette: every role of every group is set, so nothing falls back
// to the system's (possibly dark) colours.
QPalette appPalette();

} // namespace vp
