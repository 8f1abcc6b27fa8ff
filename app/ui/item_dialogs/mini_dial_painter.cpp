/*
 * Paints the clock-dialog preview dial with QPainter, sizing every part as a fraction of the
 * radius r so the dial scales with any canvas. Parts are drawn in this order: the optional face
 * disc, 60 ticks, the numerals, the three hands and the hub. along() turns a clock angle into a
 * point and drawLine() strokes it with round caps. shouldRepaint() compares only the appearance
 * fields, never the time.
 */
#include "ui/item_dialogs/mini_dial_painter.h"

#include "models/modules/dial_numerals.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QSizeF>

#include <array>
#include <cmath>
#include <numbers>

namespace vp {

namespace {

// The point at `distance` from `centre` in the direction `angle` (radians, 0 at twelve o'clock,
// growing clockwise).
QPointF along(const QPointF &centre, qreal angle, qreal distance)
{
    // Qt's y axis points down, hence the minus on the cosine. Angle 0 gives (0, -distance),
    // straight up; angle pi/2 gives (distance, 0), to the right at three o'clock.
    return centre + QPointF(std::sin(angle) * distance, -std::cos(angle) * distance);
}

void drawLine(QPainter &painter, const QColor &color, qreal width, const QPointF &from,
              const QPointF &to)
{
    QPen pen(color, width);
    // Round caps give the ticks and the hands rounded ends.
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(from, to);
}

// Index 0 is twelve o'clock, so the numeral loop's i picks both the text and the position.
const std::array<const char *, 12> kRoman = {"XII", "I",   "II",   "III", "IV", "V",
                                             "VI",  "VII", "VIII", "IX",  "X",  "XI"};

} // namespace

void MiniDialPainter::paint(QPainter &painter, const QSizeF &size) const
{
    // Half the shorter side keeps the circle inside the canvas: a 200 × 100 canvas gives r = 50
    // and a centre at (100, 50).
    const qreal r = std::min(size.width(), size.height()) / 2;
    // Written as !(r > 0), this also returns for a NaN size.
    if (!(r > 0)) return;
    const QPointF c(size.width() / 2, size.height() / 2);
    constexpr qreal pi = std::numbers::pi;

    // Pen, brush, font and render hints are restored at the end, so the caller's painter is left
    // as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // With no face colour no disc is drawn, and whatever lies under the canvas shows through.
    if (face) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*face);
        painter.drawEllipse(c, r, r);
    }

    QColor minorInk = ink;
    minorInk.setAlphaF(0.5f);
    for (int i = 0; i < 60; ++i) {
        // Each tick is pi/30 (6°) apart, and every fifth one is an hour mark: i = 15 lies at three
        // o'clock. Hour marks run from 0.8r to 0.94r and are thicker; minute marks start at 0.88r
        // in half-transparent ink.
        const qreal angle = i * pi / 30;
        const bool major = i % 5 == 0;
        drawLine(painter, major ? ink : minorInk, (major ? 0.035 : 0.012) * r,
                 along(c, angle, (major ? 0.8 : 0.88) * r), along(c, angle, 0.94 * r));
    }

    const QString code = normalizeDialNumerals(numerals);
    // The code "none" draws no numerals, "quarters" draws only 12, 3, 6 and 9, "roman" uses
    // kRoman, and any other code draws all twelve in Arabic figures.
    if (code != QStringLiteral("none")) {
        const bool quarters = code == QStringLiteral("quarters");
        const bool roman = code == QStringLiteral("roman");
        QFont font = painter.font();
        // The pixel size is 0.19r, 0.12r or 0.15r, rounded and at least 1. With r = 50 this gives
        // 10 for quarters (9.5 rounds away from zero), 6 for roman and 8 for Arabic figures.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround((quarters ? 0.19
                                                                    : roman  ? 0.12
                                                                             : 0.15) *
                                                                   r))));
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(ink);
        const QFontMetricsF metrics(font);
        for (int i = 0; i < 12; ++i) {
            // Quarters keep only i = 0, 3, 6 and 9.
            if (quarters && i % 3 != 0) continue;
            const QString text = roman ? QString::fromLatin1(kRoman.at(static_cast<size_t>(i)))
                                       : QString::number(i == 0 ? 12 : i);
            // The numerals sit on a circle of 0.64r, one hour every pi/6.
            const QPointF middle = along(c, i * pi / 6, 0.64 * r);
            // A box one font size high: the line height of 1.0.
            const qreal width = metrics.horizontalAdvance(text);
            const qreal height = font.pixelSize();
            // TextDontClip lets a glyph that is wider than its advance spill past the box instead
            // of being cut.
            painter.drawText(QRectF(middle.x() - width / 2, middle.y() - height / 2, width, height),
                             Qt::AlignCenter | Qt::TextDontClip, text);
        }
    }

    // The hour hand moves on with the minutes. At 10:08, (10 + 8/60) × pi/6 ≈ 5.31 rad, just past
    // ten.
    drawLine(painter, ink, 0.06 * r, c, along(c, (hour + minute / 60.0) * pi / 6, 0.46 * r));
    // The minute hand turns pi/30 per minute and is longer and thinner than the hour hand.
    drawLine(painter, ink, 0.04 * r, c, along(c, minute * pi / 30, 0.7 * r));
    if (showSeconds) {
        // The seconds hand is the longest (0.8r) and is drawn in accent only when showSeconds is
        // set.
        drawLine(painter, accent, 0.016 * r, c, along(c, second * pi / 30, 0.8 * r));
    }

    // The hub is drawn last so it covers the roots of the hands.
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(c, 0.05 * r, 0.05 * r);
    painter.restore();
}

bool MiniDialPainter::shouldRepaint(const MiniDialPainter &previous) const
{
    // hour, minute and second are not compared, so a change of the time alone asks for no repaint.
    return face != previous.face || ink != previous.ink || accent != previous.accent ||
           numerals != previous.numerals || showSeconds != previous.showSeconds;
}

} // namespace vp
