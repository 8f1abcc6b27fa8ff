#pragma once

#include <QString>
#include <QStringView>

namespace vp {

// A text received from a player, a web service or a file, made fit to show: the characters that
// draw nothing but change how the rest reads are dropped (control characters, the direction
// overrides and isolates that can turn "gpj.exe" into "exe.jpg", zero-width spaces, byte order
// marks). Line feeds are kept, a tab reads as a space. The joiners that scripts and emoji need
// (U+200C, U+200D) stay.
QString withoutInvisibleControls(QStringView text);

// `text` cut to at most `maxLength` characters including the "…" that marks the cut, at the last
// blank of the final fifth when there is one so that no word is cut in the middle. A text that
// fits is returned whole. A surrogate pair is never split.
QString cutWithEllipsis(QStringView text, qsizetype maxLength);

// Both: what a screen shows of an outside text in a place of bounded size. Only the first
// 4 x `maxLength` characters are read, so a text of megabytes costs no more than a short one.
QString shownFromOutside(QStringView text, qsizetype maxLength);

} // namespace vp
