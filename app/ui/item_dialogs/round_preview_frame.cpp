/*
 * Paints a fixed-size round frame: a dark circle the full diameter, then whatever the stored Paint
 * callback draws, clipped to the inner disc. setPaint stores the callback and schedules a repaint.
 * paintEvent goes through the static paintFrame, so other painters can draw the same frame.
 */
#include "ui/item_dialogs/round_preview_frame.h"

#include <QPainter>
#include <QPainterPath>

namespace vp {

RoundPreviewFrame::RoundPreviewFrame(int diameter, QWidget *parent)
    : QWidget(parent), m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TranslucentBackground);
}

void RoundPreviewFrame::setPaint(Paint paint)
{
    m_paint = std::move(paint);
    update();
}

void RoundPreviewFrame::paintFrame(QPainter &painter, int diameter, const Paint &paint)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ringColor());
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));

    // With the default 160 and a ring of 5, the disc spans 5 to 155, which is 150 across.
    const QRectF disc(kRingWidth, kRingWidth, diameter - 2 * kRingWidth, diameter - 2 * kRingWidth);
    QPainterPath clip;
    clip.addEllipse(disc);
    painter.setClipPath(clip);
    if (paint) paint(painter, disc);
    painter.restore();
}

void RoundPreviewFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter, m_diameter, m_paint);
}

} // namespace vp
