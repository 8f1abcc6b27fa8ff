#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace vp {

// The nine colours that players and programmes are told apart by, in a fixed order.
inline constexpr std::array<QRgb, 9> kBadgePalette = {
    0xFFE85D75, 0xFFF29D38, 0xFF2E9E6A, 0xFFE0A100, 0xFF2F8FD8,
    0xFF6B5CE7, 0xFFE8673B, 0xFF2C5D8A, 0xFF14324F,
};

// Index in kBadgePalette for `text`: a 31-bit rolling hash of its UTF-16 code units, so a player
// or a programme keeps its colour from one run to the next and on every machine.
int colorIndexFor(const QString &text);

// The badge colour of `text` (a player's identifier, a programme's local identifier).
QColor colorFor(const QString &text);

} // namespace vp
