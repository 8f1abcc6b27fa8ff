#pragma once

#include <QString>

class QAbstractScrollArea;
class QCoreApplication;
class QScrollArea;
class QWidget;

namespace vp {

// Room kept between a control or a row the focus is brought into view to and the edge of the
// view.
inline constexpr int kFocusRoom = 16;

// A part of a scroll area's content that brings its own controls into view its own way (a lazy
// column, by whole rows): the scroll area of showFocusIn() asks it first.
class ShowsItsFocus
{
  public:
    // Scrolls the least that shows `focused`, a control inside it; false when it does not.
    virtual bool scrollToShow(const QWidget *focused) = 0;

  protected:
    ~ShowsItsFocus() = default;
};

// Sets up a page that scrolls: frameless, its content follows the width it is given and only its
// height scrolls. Returns `scroll`.
QScrollArea *setUpVerticalScroll(QScrollArea *scroll, const QString &objectName);

// Makes `scroll` and its viewport no Tab stop of their own: the focus goes to the controls of its
// content, and keys typed go to a control that shows it has them. The wheel, the scroll bar and
// the keys of a focused control inside still scroll it. A QScrollArea also shows the control the
// keyboard moves the focus to (showFocusIn()). Returns `scroll`.
QAbstractScrollArea *leaveFocusToContent(QAbstractScrollArea *scroll);

// Has `scroll` scroll into view the control of its content the keyboard moves the focus to (Tab or
// Shift+Tab from a control inside, above or below it, a shortcut), not one a click, the window's
// return or the program gives it to: the whole of it with kFocusRoom around it, or the part of a
// control taller than the view where its cursor is; as a part that `ShowsItsFocus` says, when the
// control is inside one (the whole row of a lazy column). Needs letScrollAreasFollowFocus().
void showFocusIn(QScrollArea *scroll);

// Has the scroll areas of showFocusIn() in `application` follow the keyboard's focus. Installed
// once at start (VitrelPannexApp::applyApplicationSettings()).
void letScrollAreasFollowFocus(QCoreApplication *application);

} // namespace vp
