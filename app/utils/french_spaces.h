#pragma once

#include <QString>

namespace vp {

// The no-break space that French typography puts where a line must not break.
inline constexpr char16_t kNoBreakSpace = u'\u00A0';

// `text` as it is shown in a label that wraps: the spaces French typography makes unbreakable
// become no-break spaces, so that "1920 × 1080", "« Hors ligne »" and a number with its unit
// ("30 s", "4 Mo", "3 écrans", "50 %") never end up on two lines. That is a space inside
// guillemets, a space on either side of "×", and a space between a digit and the letter, "%",
// "€" or "°" that follows it. Every other space is left as it stands. Texts are stored and
// compared as written; only what a label shows goes through here.
QString withNonBreakingSpaces(const QString &text);

} // namespace vp
