#include "ui/kit/focus_ring.h"

#include "ui/kit/app_theme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace vp {

namespace {

constexpr qreal kRingWidth = 2;

// Paints the ring after the widget it watches has painted itself.
class RingOver : public QObject
{
  public:
    RingOver(QWidget *widget, qreal radius) : QObject(widget), m_radius(radius) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::Paint || !widget || !widget->hasFocus()) return false;
        // The widget's own painting first, then the ring over it.
        static_cast<QObject *>(widget)->event(event);
        paintFocusRing(widget, m_radius);
        return true;
    }

  private:
    qreal m_radius;
};

} // namespace

void paintFocusRing(QPainter &painter, const QRectF &bounds, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = kRingWidth / 2;
    const QRectF ring = bounds.adjusted(inset, inset, -inset, -inset);
    const qreal corner = qMax<qreal>(0, radius - inset);
    painter.setPen(QPen(appColorScheme().primary, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, corner, corner);
    painter.restore();
}

void paintFocusRing(QWidget *widget, qreal radius)
{
    if (!widget->hasFocus()) return;
    QPainter painter(widget);
    paintFocusRing(painter, QRectF(widget->rect()), radius);
}

void drawFocusRingOver(QWidget *widget, qreal radius)
{
    widget->installEventFilter(new RingOver(widget, radius));
}

bool isPressKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers held =
        event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (event->isAutoRepeat() || held != Qt::NoModifier) return false;
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}

} // namespace vp
