/*
 * Draws a sample world clock from a WorldClockForm: the constructor asks
 * WorldClockPreview::describe for the layout (round or flat, dial size, city names, overflow text,
 * dots) and copies the form's colours, numerals and seconds setting. paintEvent then takes one of
 * two paths. The round path draws inside the disc given by RoundPreviewFrame, and the flat path
 * draws in a rounded box across the widget. Both place each clock through paintClock, which draws
 * either the digital time or a MiniDialPainter dial, so the two layouts differ only in where
 * clocks and labels go.
 */
#include "ui/item_dialogs/info/world_clock_preview_view.h"

#include "models/modules/world_clock_form.h"
#include "ui/item_dialogs/mini_dial_painter.h"
#include "ui/item_dialogs/round_preview_frame.h"
#include "ui/kit/fitted_text.h"

#include <QPainter>
#include <QPainterPath>

namespace vp {

namespace {

QFont previewFont(const QFont &base, int pixelSize, int weight)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QColor faded(QColor color, double opacity)
{
    // Multiplies the colour's existing alpha instead of replacing it, so an ink that is already
    // translucent ends up fainter still.
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

} // namespace

WorldClockPreviewView::WorldClockPreviewView(const WorldClockForm &form, QWidget *parent)
    : QWidget(parent), m_preview(WorldClockPreview::describe(form)), m_bg(form.bg), m_ink(form.ink),
      m_accent(form.accent), m_numerals(form.numerals), m_seconds(form.seconds)
{
    // The round preview is a fixed square the size of the disc; the flat one has a fixed height
    // and stretches sideways, at least 240 pixels wide.
    if (m_preview.round) {
        setFixedSize(RoundPreviewFrame::kInfoDiameter, RoundPreviewFrame::kInfoDiameter);
    } else {
        setFixedHeight(WorldClockPreview::kFlatHeight);
        setMinimumWidth(240);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void WorldClockPreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_preview.round) {
        // paintFrame hands the lambda the disc's rectangle, and the background is filled before
        // the round content is painted over it.
        RoundPreviewFrame::paintFrame(painter, RoundPreviewFrame::kInfoDiameter,
                                      [this](QPainter &p, const QRectF &disc) {
                                          p.fillRect(disc, m_bg);
                                          paintRound(p, disc);
                                      });
    } else {
        paintFlat(painter);
    }
}

void WorldClockPreviewView::paintClock(QPainter &painter, const QPointF &topLeft, int size) const
{
    if (m_preview.digital) {
        painter.setPen(m_ink);
        // The digital time takes the middle half of the square, from a quarter of `size` down to
        // three quarters, so it sits where a dial's centre would.
        const QRectF box(topLeft.x(), topLeft.y() + size / 4.0, size, size / 2.0);
        // Drawn large and shrunk into its box, so the time fills the width like a dial would.
        drawFittedText(painter, box, QStringLiteral("10:08"),
                       previewFont(font(), size, QFont::ExtraBold), Qt::AlignHCenter);
        return;
    }
    MiniDialPainter dial;
    dial.face = m_bg;
    dial.ink = m_ink;
    dial.accent = m_accent;
    dial.numerals = m_numerals;
    dial.showSeconds = m_seconds;
    // The painter's state is saved and restored so that the translation to this clock's corner
    // does not shift the next clock; the dial paints from its own origin.
    painter.save();
    painter.translate(topLeft);
    dial.paint(painter, QSizeF(size, size));
    painter.restore();
}

void WorldClockPreviewView::paintFlat(QPainter &painter) const
{
    const QRectF box = rect();
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    painter.fillPath(shape, m_bg);

    // The overflow text gets a slot of its own. For example, three names plus a non-empty `more`
    // in a 480-pixel box give 4 slots of 120 pixels each.
    const qsizetype slotCount = m_preview.names.size() + (m_preview.more.isEmpty() ? 0 : 1);
    const double slotWidth = box.width() / double(slotCount);
    const int size = m_preview.dialSize;
    constexpr double kNameHeight = 16;
    // Centres the stack of dial, 4-pixel gap and 16-pixel name line vertically. For example, a
    // height of 120 and a dial of 64 give top = (120 − 64 − 4 − 16) / 2 = 18.
    const double top = (box.height() - size - 4 - kNameHeight) / 2;
    for (qsizetype i = 0; i < m_preview.names.size(); ++i) {
        const double left = slotWidth * double(i);
        paintClock(painter, QPointF(left + (slotWidth - size) / 2, top), size);
        const QRectF nameBox(left + 4, top + size + 4, slotWidth - 8, kNameHeight);
        painter.setPen(m_ink);
        painter.setFont(previewFont(font(), 11, QFont::Bold));
        // The name is cut with an ellipsis to the slot's width less 4 pixels on each side, so long
        // city names never run into the next slot.
        const QString name = painter.fontMetrics().elidedText(m_preview.names[i], Qt::ElideRight,
                                                              int(nameBox.width()));
        painter.drawText(nameBox, Qt::AlignCenter | Qt::TextSingleLine, name);
    }
    if (!m_preview.more.isEmpty()) {
        // The overflow text fills the whole height of the last slot and is centred there, in ink
        // at 70 % opacity.
        const QRectF moreBox(slotWidth * double(slotCount - 1), 0, slotWidth, box.height());
        painter.setPen(faded(m_ink, 0.7));
        painter.setFont(previewFont(font(), 16, QFont::Bold));
        painter.drawText(moreBox, Qt::AlignCenter, m_preview.more);
    }
}

void WorldClockPreviewView::paintRound(QPainter &painter, const QRectF &disc) const
{
    const int size = m_preview.dialSize;
    constexpr double kTitleHeight = 14;
    constexpr double kGap = 4;
    const bool compact = !m_preview.compactNames.isEmpty();
    // Below the title comes either a row of compact names (28 pixels: a 15-pixel time over an
    // 11-pixel name, plus room) or a 5-pixel row of dots, or nothing.
    const double below = compact ? 28 : (m_preview.dots > 0 ? 5 + kGap : 0);
    // The whole stack is centred in the disc. For example, a dial of 100 with compact names gives
    // 100 + 4 + 14 + 4 + 28 = 150, so drawing starts 75 pixels above the disc's centre.
    const double height = size + kGap + kTitleHeight + (below > 0 ? kGap + below : 0);
    double y = disc.center().y() - height / 2;
    paintClock(painter, QPointF(disc.center().x() - size / 2.0, y), size);
    y += size + kGap;

    painter.setPen(m_ink);
    drawFittedText(painter, QRectF(disc.left() + 20, y, disc.width() - 40, kTitleHeight),
                   m_preview.title, previewFont(font(), 10, QFont::ExtraBold), Qt::AlignHCenter);
    y += kTitleHeight + kGap;

    if (compact) {
        const double rowWidth = 120;
        // The compact names share a 120-pixel row, centred in the disc; three names get cells 40
        // pixels wide.
        const double cell = rowWidth / double(m_preview.compactNames.size());
        const double left = disc.center().x() - rowWidth / 2;
        for (qsizetype i = 0; i < m_preview.compactNames.size(); ++i) {
            const double x = left + cell * double(i);
            painter.setPen(m_ink);
            drawFittedText(painter, QRectF(x, y, cell, 15), QStringLiteral("--:--"),
                           previewFont(font(), 11, QFont::ExtraBold), Qt::AlignHCenter);
            painter.setPen(faded(m_ink, 0.8));
            drawFittedText(painter, QRectF(x, y + 15, cell, 11), m_preview.compactNames[i],
                           previewFont(font(), 8, QFont::Normal), Qt::AlignHCenter);
        }
    } else if (m_preview.dots > 0) {
        constexpr double kDot = 5;
        constexpr double kSpacing = 4;
        // Four dots span 4 × 5 + 3 × 4 = 32 pixels, and the row is centred on the disc.
        const double rowWidth = m_preview.dots * kDot + (m_preview.dots - 1) * kSpacing;
        double x = disc.center().x() - rowWidth / 2;
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < m_preview.dots; ++i) {
            // The first dot is drawn in the accent colour and the rest in ink at 35 % opacity.
            painter.setBrush(i == 0 ? m_accent : faded(m_ink, 0.35));
            painter.drawEllipse(QRectF(x, y, kDot, kDot));
            x += kDot + kSpacing;
        }
    }
}

} // namespace vp
