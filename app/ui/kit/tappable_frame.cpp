#include "ui/kit/tappable_frame.h"

#include "ui/kit/focus_ring.h"
#include "ui/kit/press_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

namespace vp {

TappableFrame::TappableFrame(QWidget *parent, int ringRadius)
    : QFrame(parent), m_ringRadius(ringRadius)
{}

void TappableFrame::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    setCursor(m_action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_action ? Qt::TabFocus : Qt::NoFocus);
    // A list read again gives its kept cards their action anew, maybe in the middle of a tap,
    // which goes on; a frame left without an action is pressed no more.
    if (!m_action) m_pressed = false;
    update();
}

void TappableFrame::setLongPress(std::function<void()> action)
{
    m_longPress = std::move(action);
    if (!m_longPress || m_holdTimer) return;
    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    m_holdTimer->setInterval(kLongPressMs);
    connect(m_holdTimer, &QTimer::timeout, this, [this] {
        if (!m_pressed || !m_longPress) return;
        // Held: the release that follows is no tap.
        m_pressed = false;
        update();
        const std::function<void()> action = m_longPress;
        action();
    });
}

bool TappableFrame::keyOfAChild() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && focus != this && isAncestorOf(focus);
}

void TappableFrame::runAction()
{
    // The action may draw again the list this frame is in, the frame gone with it: run it from a
    // copy.
    const std::function<void()> action = m_action;
    action();
}

void TappableFrame::keyPressEvent(QKeyEvent *event)
{
    if (!m_action || !isPressKey(event) || keyOfAChild()) return QFrame::keyPressEvent(event);
    event->accept();
    runAction();
}

void TappableFrame::mousePressEvent(QMouseEvent *event)
{
    // The press that starts a tap is the frame's: it does not reach a list under it.
    if (m_action && event->button() == Qt::LeftButton) {
        m_pressed = true;
        if (m_longPress) m_holdTimer->start();
        update();
        return event->accept();
    }
    QFrame::mousePressEvent(event);
}

void TappableFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_holdTimer && event->button() == Qt::LeftButton) m_holdTimer->stop();
    if (!m_pressed || event->button() != Qt::LeftButton) return QFrame::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    event->accept();
    if (m_action && rect().contains(event->position().toPoint())) runAction();
}

void TappableFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    paintFocusRing(this, m_ringRadius);
}

} // namespace vp
