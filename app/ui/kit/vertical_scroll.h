#pragma once

#include <QString>

class QAbstractScrollArea;
class QScrollArea;

namespace vp {

// Sets up a page that scrolls: frameless, its content follows the width it is given and only its
// height scrolls. Returns `scroll`.
QScrollArea *setUpVerticalScroll(QScrollArea *scroll, const QString &objectName);

// Makes `scroll` and its viewport no Tab stop of their own: the focus goes to the controls of its
// content, and keys typed go to a control that shows it has them. The wheel, the scroll bar and
// the keys of a focused control inside still scroll it. A QScrollArea also scrolls the whole of a
// control of its content into view when the keyboard moves the focus to it (Tab or Shift+Tab from
// a control inside, above or below it, a shortcut), not when a click, the window's return or the
// program gives it the focus. Returns `scroll`.
QAbstractScrollArea *leaveFocusToContent(QAbstractScrollArea *scroll);

} // namespace vp
