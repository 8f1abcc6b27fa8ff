#pragma once

#include <QColor>

#include <optional>

class QPainter;
class QRectF;
class QWidget;

namespace vp {

// Paints the whole of `widget` as a rounded card of `fill`, with a one-pixel `border` when given:
// cards drawn this way need no style sheet of their own, which would be parsed and polished again
// for each of the hundreds a long list holds. Called from the widget's paintEvent.
void paintRoundedSurface(QWidget *widget, const QColor &fill, qreal radius,
                         std::optional<QColor> border = std::nullopt);
// The same surface over `area` of what `painter` paints.
void paintRoundedSurface(QPainter &painter, QRectF area, const QColor &fill, qreal radius,
                         std::optional<QColor> border = std::nullopt);

} // namespace vp
