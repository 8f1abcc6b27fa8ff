#pragma once

#include "ui/kit/focus_ring.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>
#include <utility>

namespace vp {

// A row of the editor's lists that does its main action when tapped (a press and a release on
// it); the buttons inside it keep their own clicks. A row given an action is a Tab stop that
// draws the focus ring, and Enter or Space on it does what a tap does.
class LegalTappableRow : public QFrame
{
  public:
    using QFrame::QFrame;

    // Sets what a tap or a press key does; none makes the row a plain one again.
    void setTapAction(std::function<void()> action)
    {
        m_tapped = std::move(action);
        setCursor(m_tapped ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Reached by Tab only: a click does its action without moving the focus here.
        setFocusPolicy(m_tapped ? Qt::TabFocus : Qt::NoFocus);
    }

  protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!m_tapped || !isPressKey(event) || keyOfAChild()) return QFrame::keyPressEvent(event);
        event->accept();
        tap();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            tap();
    }
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        paintFocusRing(this, 8);
    }

    // The key comes from a control inside the row that left it: it is not meant for the row.
    bool keyOfAChild() const
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus && focus != this && isAncestorOf(focus);
    }

  private:
    void tap()
    {
        if (!m_tapped) return;
        // The action may draw the list again, this row gone with it: run it from a copy.
        const std::function<void()> action = m_tapped;
        action();
    }

    std::function<void()> m_tapped;
};

} // namespace vp
