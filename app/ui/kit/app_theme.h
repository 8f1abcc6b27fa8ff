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

// Colour of a text field's hint: far enough from a typed value that an example address is never
// read as one.
QColor placeholderColor();

// The program's one style sheet, set on the application: rounded outlined buttons by default,
// filled and text buttons on request (see filled_button_style.h), outlined text fields and tabs
// marked by an underline. Colours come from appColorScheme() only.
QString appStyleSheet();

} // namespace vp
