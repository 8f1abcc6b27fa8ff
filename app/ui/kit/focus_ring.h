#pragma once

#include <QtGlobal>

class QKeyEvent;
class QPainter;
class QRectF;
class QWidget;

namespace vp {

// Where the keyboard is shows the same on every control the kit paints: a ring of the primary
// colour, two pixels wide, just inside the control's edge and following its corners.
void paintFocusRing(QPainter &painter, const QRectF &bounds, qreal radius);
// Paints that ring over the whole of `widget` when it has the focus. Called at the end of the
// widget's paintEvent, over its own drawing.
void paintFocusRing(QWidget *widget, qreal radius);
// For a control whose painting is not the program's own (a button drawn by its style sheet):
// the ring is painted over its drawing whenever it has the focus.
void drawFocusRingOver(QWidget *widget, qreal radius);

// Whether `event` presses the focused control as a tap does: Enter, Return or Space, without
// modifiers but the keypad's; a key held down presses once.
bool isPressKey(const QKeyEvent *event);

} // namespace vp
