/*
 * Draws a badge: a rounded square, with corners 26 % of its side, filled with a diagonal gradient
 * of its colour, with a white icon glyph or a child widget centred on it. Its shadow starts as a
 * QGraphicsDropShadowEffect in the badge colour at 28 % alpha, offset and blurred in proportion to
 * the size. leaveShadowToParent() removes that effect. The parent then calls paintShadow() while
 * painting itself, which draws a cached, pre-blurred image at the badge's place.
 */
#include "ui/kit/icon_badge.h"

#include "ui/kit/material_icons.h"
#include "ui/kit/painted_shadow.h"

#include <QCache>
#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

namespace vp {

namespace {

constexpr double kShade = 0.18;

QColor mix(const QColor &from, const QColor &to, double amount)
{
    // Each channel moves `amount` of the way from one colour to the other, then is rounded; alpha
    // stays that of `from`. For example, red 100 towards white at 0.18 gives 100 + 155 × 0.18 =
    // 127.9, so 128.
    const auto channel = [amount](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * amount));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), from.alpha());
}

} // namespace

IconBadge::IconBadge(const QString &icon, const QColor &color, qreal size, QWidget *child,
                     QWidget *parent)
    : QWidget(parent), m_icon(icon), m_color(color), m_size(size), m_child(child)
{
    setObjectName(QStringLiteral("iconBadge"));
    // The widget takes the size rounded up, so a badge of 40.5 is 41 pixels square while its shape
    // stays 40.5 wide.
    const int side = qCeil(size);
    setFixedSize(side, side);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(shadowColor());
    shadow->setOffset(shadowOffset());
    shadow->setBlurRadius(shadowBlur());
    setGraphicsEffect(shadow);

    if (m_child) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_child, 0, Qt::AlignCenter);
    }
}

QColor IconBadge::gradientStart(const QColor &color)
{
    return mix(color, QColor(255, 255, 255), kShade);
}

QColor IconBadge::gradientEnd(const QColor &color)
{
    return mix(color, QColor(0, 0, 0), kShade);
}

QColor IconBadge::shadowColor() const
{
    QColor shadow = m_color;
    shadow.setAlphaF(0.28f);
    return shadow;
}

QPointF IconBadge::shadowOffset() const
{
    // Offset and blur grow with the size: a badge of 40 casts its shadow 2.4 down with a blur of
    // 7.2.
    return QPointF(0, 0.06 * m_size);
}

qreal IconBadge::shadowBlur() const
{
    return 0.18 * m_size;
}

QPainterPath IconBadge::badgeShape() const
{
    QPainterPath path;
    const qreal radius = 0.26 * m_size;
    path.addRoundedRect(QRectF(0, 0, m_size, m_size), radius, radius);
    return path;
}

void IconBadge::leaveShadowToParent()
{
    setGraphicsEffect(nullptr);
}

void IconBadge::paintShadow(QPainter &painter) const
{
    // A hidden badge casts no shadow.
    if (isHidden()) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF offset = shadowOffset();
    // This is the room round the badge that the blurred, offset shadow can reach. For size 40:
    // ceil(7.2 + 2.4) = 10.
    const int margin = qCeil(shadowBlur() + qMax(qAbs(offset.x()), qAbs(offset.y())));
    const QColor colour = shadowColor();
    // Two caches are shared by all badges. Untinted shapes are keyed by size, width and pixel
    // ratio, and tinted images by that key plus the colour. Each shape is blurred once, and each
    // colour is tinted once.
    static QCache<QString, QImage> shapes(8);
    static QCache<QString, QImage> tinted(64);
    const QString shapeKey = QStringLiteral("%1|%2|%3").arg(m_size).arg(width()).arg(ratio);
    const QString key = shapeKey + QLatin1Char('|') + QString::number(colour.rgba64(), 16);
    const QImage *shadow = tinted.object(key);
    if (!shadow) {
        QImage *alone = shapes.object(shapeKey);
        if (!alone) {
            alone = new QImage(
                dropShadowAlone(badgeShape(), size(), margin, shadowBlur(), offset, ratio));
            shapes.insert(shapeKey, alone);
        }
        auto *image = new QImage(*alone);
        {
            QPainter tint(image);
            // SourceIn keeps the shadow image's coverage and gives it the tint's colour, with its
            // alpha scaled by the tint's alpha.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(QRectF(0, 0, image->width(), image->height()), colour);
        }
        tinted.insert(key, image);
        shadow = image;
    }
    // The image is drawn in the parent's coordinates: pos() places the badge, and the margin moves
    // back to where the image begins.
    painter.drawImage(pos() - QPoint(margin, margin), *shadow);
}

QSize IconBadge::sizeHint() const
{
    return size();
}

void IconBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, m_size, m_size);
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    gradient.setColorAt(0, gradientStart(m_color));
    gradient.setColorAt(1, gradientEnd(m_color));
    painter.fillPath(badgeShape(), gradient);
    // With a child, the layout shows the child over the gradient, so no glyph is drawn.
    if (!m_child) {
        painter.setFont(materialIconFont(0.55 * m_size));
        painter.setPen(Qt::white);
        painter.drawText(square, Qt::AlignCenter, m_icon);
    }
}

} // namespace vp
