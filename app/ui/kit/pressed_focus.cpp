/*
 * Notes the focused control inside a scope before its controls are disabled, and where the focus
 * then went, so that restore() can hand the focus back.
 */
#include "ui/kit/pressed_focus.h"

namespace vp {

void PressedFocus::disable(QWidget *scope, const std::function<void()> &disable)
{
    QWidget *focus = scope->window()->focusWidget();
    m_pressed = focus && scope->isAncestorOf(focus) ? focus : nullptr;
    disable();
    m_movedTo = scope->window()->focusWidget();
}

void PressedFocus::restore()
{
    // Given back only if the focus still sits where disabling left it.
    if (m_pressed && m_pressed->isEnabled() && m_pressed->isVisible() &&
        m_pressed->window()->focusWidget() == m_movedTo) {
        m_pressed->setFocus(Qt::OtherFocusReason);
    }
    m_pressed = nullptr;
    m_movedTo = nullptr;
}

} // namespace vp
