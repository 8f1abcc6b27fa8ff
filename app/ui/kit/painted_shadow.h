#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>

class QPainterPath;
class QWidget;

namespace vp {

// Lays a soft shadow under `target`, a floating button with corners of `cornerRadius`, the way
// a drop-shadow effect with `blurRadius`, `offset` and `color` draws it. The shadow is drawn
// once into a picture held by a widget that follows the button (moved, shown, raised); a
// graphics effect would instead render the button again at every frame of a list scrolling
// beneath it.
void castPaintedShadow(QWidget *target, qreal cornerRadius, qreal blurRadius, QPointF offset,
                       QColor color);

// The shadow a drop-shadow effect with `blurRadius` and `offset` casts in opaque black under a
// widget of `size` whose opaque part is `shape`, without the widget: a picture `margin` pixels
// larger on each side, at `ratio` device pixels a pixel, to be tinted with the shadow's colour
// (CompositionMode_SourceIn) and laid under the widget. Drawn once, it serves every widget of
// that shape, where the effect renders and blurs each widget again at its first paint.
QImage dropShadowAlone(const QPainterPath &shape, QSize size, int margin, qreal blurRadius,
                       QPointF offset, qreal ratio);

} // namespace vp
