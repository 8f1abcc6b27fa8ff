#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace vp {

// Colours are stored in items and settings maps as "#RRGGBB" (upper case, no alpha).
QString colorToHex(const QColor &color);

// Reads "#RRGGBB", "RRGGBB" or "#AARRGGBB" (either case, blanks around allowed); anything else,
// or no text at all, gives the fallback.
QColor colorFromHex(const std::optional<QString> &text, const QColor &fallback = QColor(0, 0, 0));

} // namespace vp
