/*
 * Paints a rounded, antialiased card with an optional one-pixel border. The widget overload opens
 * a painter on the widget and covers its whole rect.
 */
#include "ui/kit/rounded_surface.h"

#include <QPainter>
#include <QWidget>

namespace vp {

void paintRoundedSurface(QWidget *widget, const QColor &fill, qreal radius,
                         std::optional<QColor> border)
{
    QPainter painter(widget);
    paintRoundedSurface(painter, widget->rect(), fill, radius, border);
}

void paintRoundedSurface(QPainter &painter, QRectF area, const QColor &fill, qreal radius,
                         std::optional<QColor> border)
{
    // Saved and restored, so the caller's pen, brush and hints are unchanged afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    if (border) {
        // The line is centred on the half pixel, inside the widget.
        painter.setPen(QPen(*border, 1));
        area.adjust(0.5, 0.5, -0.5, -0.5);
        // The radius shrinks by the same half pixel, so the corner follows the inset edge.
        radius -= 0.5;
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.drawRoundedRect(area, radius, radius);
    painter.restore();
}

} // namespace vp
