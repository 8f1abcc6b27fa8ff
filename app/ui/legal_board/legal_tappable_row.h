#pragma once

#include <QFrame>
#include <QMouseEvent>

#include <functional>

namespace vp {

// A row of the editor's lists that does its main action when tapped (a press and a release on
// it); the buttons inside it keep their own clicks.
class LegalTappableRow : public QFrame
{
  public:
    using QFrame::QFrame;

    std::function<void()> tapped;

  protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            if (tapped) tapped();
    }
};

} // namespace vp
