#pragma once

#include <QColor>
#include <QPointF>

class QWidget;

namespace vp {

// Lays a soft shadow under `target`, a floating button with corners of `cornerRadius`, the way
// a drop-shadow effect with `blurRadius`, `offset` and `color` draws it. The shadow is drawn
// once into a picture held by a widget that follows the button (moved, shown, raised); a
// graphics effect would instead render the button again at every frame of a list scrolling
// beneath it.
void castPaintedShadow(QWidget *target, qreal cornerRadius, qreal blurRadius, QPointF offset,
                       QColor color);

} // namespace vp
