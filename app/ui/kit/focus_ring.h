#pragma once

// The programme's card still takes its press keys from here.
#include "ui/kit/press_keys.h"

#include <QColor>
#include <QtGlobal>

class QPainter;
class QRectF;
class QTabBar;
class QWidget;

namespace vp {

// The radii of a control's four corners, for a control not rounded alike all round (a segment at
// an end of its bar).
struct RingCorners
{
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;

    static RingCorners all(qreal radius) { return {radius, radius, radius, radius}; }
};

// Between the edge of the bounds the ring is painted in and the ring: room for a control's own
// border.
inline constexpr qreal kRingGap = 3;

// Where the keyboard is shows the same on every control the kit paints: a dark ring two pixels
// wide with a white one of two pixels just inside it, set a little inside the control's edge and
// following its corners. The two bands stand out from each other, so the ring shows on any
// ground: the dark one on light controls, the white one on dark or coloured fills (a filled
// button, the chosen pictogram). The gap keeps a control's own edge visible under it (the border
// that marks a chosen cell). `radius` is the radius of the control's corners.
void paintFocusRing(QPainter &painter, const QRectF &bounds, qreal radius);
void paintFocusRing(QPainter &painter, const QRectF &bounds, const RingCorners &corners);
// Paints that ring over the whole of `widget` when it has the focus. Called at the end of the
// widget's paintEvent, over its own drawing.
void paintFocusRing(QWidget *widget, qreal radius);
// For a control whose painting is not the program's own (a button drawn by its style sheet):
// the ring is painted over its drawing whenever it has the focus.
void drawFocusRingOver(QWidget *widget, qreal radius);
void drawFocusRingOver(QWidget *widget, const RingCorners &corners);
// For a tab bar, which has the focus as a whole: the ring goes round its current tab, the one
// the arrow keys move from.
void drawFocusRingOverCurrentTab(QTabBar *bar);

// The dark colour of the ring, which the style sheet's focused icon buttons take too.
QColor focusRingColor();

} // namespace vp
