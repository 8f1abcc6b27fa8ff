#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vp {

// Disabling the control that has the focus hands the focus on to the next one of the window: on
// a pushed screen often its back arrow, which the next Space then presses. Around a piece of
// work that disables controls of a screen, this gives the focus back to the control that was
// pressed once they are enabled again, unless the user has moved it meanwhile.
class PressedFocus
{
  public:
    // Runs `disable`, which turns off controls of `scope`, noting the control of `scope` that had
    // the focus and where the focus went.
    void disable(QWidget *scope, const std::function<void()> &disable);
    // Once the controls are enabled again.
    void restore();

  private:
    QPointer<QWidget> m_pressed;
    QPointer<QWidget> m_movedTo;
};

} // namespace vp
