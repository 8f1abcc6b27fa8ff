/*
 * Computes where the zones of a layout fall in a rectangle and paints them as a small 16:9
 * miniature. zoneCellRects() gives the cells band by band, and the widget's paintEvent() draws
 * them over a rounded frame limited to 16:9 of its width.
 */
#include "ui/programmes/zone_template_preview.h"

#include <QPainter>

namespace vp {

namespace {

constexpr qreal kGap = 3;
constexpr QRgb kFrame = 0xFFE0E0E0;
constexpr QRgb kCell = 0xFF78909C;

} // namespace

QList<QRectF> zoneCellRects(const std::vector<int> &rows, const QRectF &frame, qreal gap)
{
    QList<QRectF> cells;
    const auto bands = static_cast<qreal>(rows.size());
    if (rows.empty()) return cells;
    // With a frame 63 high, gap 3 and two rows: (63 − 9) / 2 = 27 per band; the second band starts
    // at 3 + 27 + 3 = 33.
    const qreal bandHeight = (frame.height() - gap * (bands + 1)) / bands;
    for (size_t row = 0; row < rows.size(); ++row) {
        const int count = rows[row];
        // A row with no zones still takes its band but adds no cell.
        if (count <= 0) continue;
        const qreal top = frame.top() + gap + static_cast<qreal>(row) * (bandHeight + gap);
        // With width 112, gap 3 and two zones: (112 − 9) / 2 = 51.5, cells at x 3 and 57.5.
        const qreal cellWidth = (frame.width() - gap * (count + 1)) / count;
        for (int i = 0; i < count; ++i) {
            cells.append(
                QRectF(frame.left() + gap + i * (cellWidth + gap), top, cellWidth, bandHeight));
        }
    }
    return cells;
}

ZoneTemplatePreview::ZoneTemplatePreview(std::vector<int> rows, QWidget *parent)
    : QWidget(parent), m_rows(std::move(rows))
{
    // Clicks fall through to the template card holding it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize ZoneTemplatePreview::sizeHint() const
{
    return {112, heightForWidth(112)};
}

int ZoneTemplatePreview::heightForWidth(int width) const
{
    // Integer division: width 112 gives 63.
    return width * 9 / 16;
}

void ZoneTemplatePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A widget taller than 16:9 keeps the frame at the top at 16:9.
    const QRectF frame(0, 0, width(), std::min(height(), heightForWidth(width())));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kFrame));
    painter.drawRoundedRect(frame, 4, 4);
    painter.setBrush(QColor::fromRgba(kCell));
    for (const QRectF &cell : zoneCellRects(m_rows, frame, kGap)) {
        painter.drawRoundedRect(cell, 2, 2);
    }
}

} // namespace vp
