/*
 * Paints a fixed 32-pixel circle for a direction code. The code is turned into an icon glyph once,
 * at construction. Each paint then draws either a filled blue disc with that glyph in white or,
 * when no glyph came back, a thin grey ring.
 */
#include "ui/kit/arrow_badge.h"

#include "ui/kit/material_icons.h"
#include "utils/arrow_icon.h"

#include <QPainter>

namespace vp {

namespace {

constexpr int kDiameter = 32;
constexpr QRgb kArrowBlue = 0xFF2C5D8A;

} // namespace

ArrowBadge::ArrowBadge(const std::optional<QString> &arrow, QWidget *parent)
    : QWidget(parent), m_icon(arrowIcon(arrow))
{
    setObjectName(QStringLiteral("arrowBadge"));
    setFixedSize(kDiameter, kDiameter);
}

QSize ArrowBadge::sizeHint() const
{
    return {kDiameter, kDiameter};
}

void ArrowBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset and the diameter minus one keep the one-pixel ring inside the 32-by-32
    // widget. Drawn from 0,0 at full size, its right and bottom edges would fall outside.
    const QRectF circle(0.5, 0.5, kDiameter - 1, kDiameter - 1);
    if (m_icon) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kArrowBlue));
        painter.drawEllipse(circle);
        painter.setFont(materialIconFont(19.2));
        painter.setPen(Qt::white);
        painter.drawText(circle, Qt::AlignCenter, *m_icon);
    } else {
        painter.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
    }
}

} // namespace vp
