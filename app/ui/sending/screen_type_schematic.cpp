/*
 * Draws a small picture of a screen type. shapes() places one or two rectangles, centred in a
 * square of side `s`, as fixed fractions of `s`. paintEvent outlines them with a pen of width size
 * / 22 and fills them with the colour at alpha 31. A round type is drawn as an ellipse, every
 * other type as a rounded rectangle, and a double face gets the letters A and B. The widget is a
 * fixed square that lets mouse events through.
 */
#include "ui/sending/screen_type_schematic.h"

#include "ui/kit/app_theme.h"

#include <QPainter>
#include <QtMath>

namespace vp {

namespace {

// For example, s = 100 with a 92 × 52 shape gives (4, 24, 92, 52).
QRectF centred(qreal size, qreal width, qreal height)
{
    return {(size - width) / 2, (size - height) / 2, width, height};
}

} // namespace

ScreenTypeSchematic::ScreenTypeSchematic(ScreenType type, qreal size, std::optional<QColor> color,
                                         QWidget *parent)
    : QWidget(parent), m_type(type), m_size(size), m_color(color.value_or(appColorScheme().primary))
{
    setObjectName(QStringLiteral("screenTypeSchematic"));
    // Rounded up so a fractional size still fits: 20.5 gives a 21-pixel square.
    const int side = qCeil(size);
    setFixedSize(side, side);
    // Clicks reach the widget underneath, such as a row holding this drawing.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScreenTypeSchematic::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QList<QRectF> ScreenTypeSchematic::shapes(ScreenType type, qreal s)
{
    switch (type) {
    case ScreenType::landscape:
        return {centred(s, 0.92 * s, 0.52 * s)};
    case ScreenType::portrait:
        return {centred(s, 0.52 * s, 0.92 * s)};
    case ScreenType::round:
        return {centred(s, 0.86 * s, 0.86 * s)};
    case ScreenType::bannerHorizontal:
        return {centred(s, s, 0.26 * s)};
    case ScreenType::bannerVertical:
        return {centred(s, 0.26 * s, s)};
    // With s = 100: panels 40 wide with an 8 gap start at left 6 and top 10, giving (6, 10, 40,
    // 80) and (54, 10, 40, 80).
    case ScreenType::doubleFace: {
        const qreal width = 0.4 * s;
        const qreal gap = 0.08 * s;
        const qreal left = (s - 2 * width - gap) / 2;
        const qreal top = (s - 0.8 * s) / 2;
        return {QRectF(left, top, width, 0.8 * s), QRectF(left + width + gap, top, width, 0.8 * s)};
    }
    }
    // Reached only for a value outside the listed types; an empty list draws nothing.
    return {};
}

QSize ScreenTypeSchematic::sizeHint() const
{
    return size();
}

void ScreenTypeSchematic::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    fill.setAlpha(31);
    // The pen scales with the drawing: a 22-pixel square gets a 1-pixel outline.
    const qreal line = m_size / 22;
    painter.setPen(QPen(m_color, line));
    painter.setBrush(fill);
    // The outline is centred on the shape's edge; keep it inside the square.
    const qreal inset = line / 2;
    const QList<QRectF> panels = shapes(m_type, m_size);
    for (const QRectF &panel : panels) {
        const QRectF drawn = panel.adjusted(inset, inset, -inset, -inset);
        if (m_type == ScreenType::round) {
            painter.drawEllipse(drawn);
        } else {
            painter.drawRoundedRect(drawn, m_size / 14, m_size / 14);
        }
    }
    if (m_type == ScreenType::doubleFace) {
        QFont font = painter.font();
        // At least 1 pixel; a 100-pixel square gives 25-pixel letters.
        font.setPixelSize(qMax(1, qRound(m_size / 4)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(m_color);
        // The letters are centred in the panels before the inset, which are the same centres.
        painter.drawText(panels.at(0), Qt::AlignCenter, QStringLiteral("A"));
        painter.drawText(panels.at(1), Qt::AlignCenter, QStringLiteral("B"));
    }
}

} // namespace vp
