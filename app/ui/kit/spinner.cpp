#include "ui/kit/spinner.h"

#include <QPainter>
#include <QTimer>

namespace vp {

Spinner::Spinner(int diameter, qreal strokeWidth, const QColor &color, QWidget *parent)
    : QWidget(parent), m_diameter(diameter), m_stroke(strokeWidth), m_color(color)
{
    setFixedSize(diameter, diameter);
    m_timer = new QTimer(this);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

QSize Spinner::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const qreal inset = m_stroke / 2;
    const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // A three-quarter arc; Qt counts angles in sixteenths of a degree, anticlockwise.
    painter.drawArc(circle, -m_angle * 16, 270 * 16);
}

// The arc only turns while it can be seen, so hidden badges cost nothing.
void Spinner::showEvent(QShowEvent *)
{
    m_timer->start();
}

void Spinner::hideEvent(QHideEvent *)
{
    m_timer->stop();
}

} // namespace vp
