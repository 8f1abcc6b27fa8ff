#pragma once

#include <QString>

namespace vp {

// `text` folded for comparisons that ignore case and French accents: lower-cased, the accented
// letters and the ligatures œ and æ of French and its neighbours reduced to their bare letter,
// and every run of blanks, apostrophes (straight or typographic) and hyphens turned into one
// space, trimmed at both ends. So "Côte d'Ivoire", "Côte d’Ivoire" and "CÔTE-D'IVOIRE" meet as
// "cote d ivoire". Letters outside that list (ø, ß, č…) are kept as they are.
QString foldForSearch(const QString &text);

} // namespace vp
