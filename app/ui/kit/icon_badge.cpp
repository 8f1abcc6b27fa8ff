#include "ui/kit/icon_badge.h"

#include "ui/kit/material_icons.h"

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
    const int side = qCeil(size);
    setFixedSize(side, side);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    QColor shadowColor = color;
    shadowColor.setAlphaF(0.28f);
    shadow->setColor(shadowColor);
    shadow->setOffset(0, 0.06 * size);
    shadow->setBlurRadius(0.18 * size);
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
    QPainterPath path;
    const qreal radius = 0.26 * m_size;
    path.addRoundedRect(square, radius, radius);
    painter.fillPath(path, gradient);
    if (!m_child) {
        painter.setFont(materialIconFont(0.55 * m_size));
        painter.setPen(Qt::white);
        painter.drawText(square, Qt::AlignCenter, m_icon);
    }
}

} // namespace vp
