#pragma once

class QWidget;

namespace vp {

// Widest a column of fields and buttons gets: on a wide window, longer lines are hard to read
// and a field stretched over the whole width no longer looks like one.
inline constexpr int kReadableWidth = 600;

// Puts `content` in the middle of a new widget, at most `maxWidth` wide and as wide as the
// window allows below that. The new widget takes `content` over; hand it to a layout or a scroll
// area in place of `content`.
QWidget *readableColumn(QWidget *content, int maxWidth = kReadableWidth);

} // namespace vp
