/*
 * Paints a round colour button with an optional outer ring and the shared focus ring, and stores
 * the ring state as a property.
 */
#include "ui/legal_board/legal_swatch.h"

#include "ui/kit/focus_ring.h"

#include <QPainter>

namespace vp {

LegalSwatch::LegalSwatch(const QColor &color, int side, QWidget *parent)
    : QAbstractButton(parent), m_color(color)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    // Starts unringed, so the property exists before any setRing call.
    setProperty("ringed", false);
}

void LegalSwatch::setRing(const QColor &ring, bool ringed)
{
    m_ring = ring;
    setProperty("ringed", ringed);
    update();
}

void LegalSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const QRectF box = QRectF(rect());
    const bool ring = m_ring.isValid();
    // With a ring, the disc shrinks by 4 px on each side to leave room for the 2 px ring drawn 1
    // px in; e.g. a side of 32 gives a 24 px disc.
    painter.drawEllipse(ring ? box.adjusted(4, 4, -4, -4) : box.adjusted(1, 1, -1, -1));
    if (ring) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_ring, 2));
        painter.drawEllipse(box.adjusted(1, 1, -1, -1));
    }
    if (hasFocus()) paintFocusRing(painter, box, box.width() / 2);
}

} // namespace vp
