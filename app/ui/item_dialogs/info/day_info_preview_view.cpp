/*
 * Paints the day information preview from a DayInfoPreview description. A round preview draws
 * inside RoundPreviewFrame's disc with a radial gradient, and a flat one draws a rounded card with
 * a diagonal gradient. Both then call paintLines, which stacks the sample lines so that they are
 * centred vertically in an inset area. The constructor fixes the widget's size to suit the chosen
 * shape.
 */
#include "ui/item_dialogs/info/day_info_preview_view.h"

#include "ui/item_dialogs/round_preview_frame.h"
#include "ui/kit/fitted_text.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vp {

namespace {

// Applies one line's size, weight, italics and letter spacing to the widget's font. weight is cast
// straight to QFont::Weight.
QFont lineFont(const QFont &base, const DayInfoPreview::Line &line)
{
    QFont font = base;
    font.setPixelSize(line.pixelSize);
    font.setWeight(QFont::Weight(line.weight));
    font.setItalic(line.italic);
    font.setLetterSpacing(QFont::AbsoluteSpacing, line.letterSpacing);
    return font;
}

} // namespace

DayInfoPreviewView::DayInfoPreviewView(DayInfoPreview preview, QWidget *parent)
    : QWidget(parent), m_preview(std::move(preview))
{
    // A round preview is a fixed square of the disc's diameter. A flat one has a fixed height and
    // a width that grows from 240 pixels.
    if (m_preview.round) {
        setFixedSize(RoundPreviewFrame::kInfoDiameter, RoundPreviewFrame::kInfoDiameter);
    } else {
        setFixedHeight(DayInfoPreview::kFlatHeight);
        setMinimumWidth(240);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void DayInfoPreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_preview.round) {
        RoundPreviewFrame::paintFrame(
            painter, RoundPreviewFrame::kInfoDiameter, [this](QPainter &p, const QRectF &disc) {
                QRadialGradient fill(disc.center(), disc.width() / 2);
                fill.setColorAt(0, m_preview.start);
                fill.setColorAt(1, m_preview.end);
                p.fillRect(disc, fill);
                // The disc's corners are clipped away: lines keep to its middle band.
                paintLines(p, disc.adjusted(22, 22, -22, -22), Qt::AlignHCenter);
            });
        return;
    }
    const QRectF card = rect();
    QLinearGradient fill(card.topLeft(), card.bottomRight());
    fill.setColorAt(0, m_preview.start);
    fill.setColorAt(1, m_preview.end);
    QPainterPath shape;
    shape.addRoundedRect(card, 8, 8);
    painter.fillPath(shape, fill);
    // The margins are 14 pixels at the sides and 8 at the top and bottom, so the lines clear the
    // rounded corners.
    paintLines(painter, card.adjusted(14, 8, -14, -8), Qt::AlignLeft);
}

void DayInfoPreviewView::paintLines(QPainter &painter, const QRectF &area,
                                    Qt::Alignment alignment) const
{
    constexpr double kGap = 3;
    QList<QFont> fonts;
    double height = 0;
    for (const DayInfoPreview::Line &line : m_preview.lines) {
        const QFont font =
            fittedFont(lineFont(this->font(), line), line.text, area.width(), area.height());
        fonts.append(font);
        height += QFontMetricsF(font).height() + kGap;
    }
    height -= kGap;
    double y = area.center().y() - height / 2;
    for (qsizetype i = 0; i < m_preview.lines.size(); ++i) {
        const double lineHeight = QFontMetricsF(fonts[i]).height();
        painter.setPen(m_preview.lines[i].color);
        painter.setFont(fonts[i]);
        // Each line is drawn on a single line and centred vertically in its own slot, which is as
        // high as its font.
        painter.drawText(QRectF(area.left(), y, area.width(), lineHeight),
                         int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                         m_preview.lines[i].text);
        y += lineHeight + kGap;
    }
}

} // namespace vp
