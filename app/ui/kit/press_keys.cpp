/*
 * Recognises the keys that press a focused control: Enter or Return, and Space only when not
 * auto-repeated. Each counts only when no modifier but the keypad's is held.
 */
#include "ui/kit/press_keys.h"

#include <QKeyEvent>

namespace vp {

namespace {

// No modifier held but the keypad's.
bool unmodified(const QKeyEvent *event)
{
    // The keypad's Enter carries the keypad modifier, so that bit is masked out before the test.
    return (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
}

} // namespace

bool isEnterKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) && unmodified(event);
}

bool isPressKey(const QKeyEvent *event)
{
    if (event->isAutoRepeat()) return false;
    return isEnterKey(event) || (event->key() == Qt::Key_Space && unmodified(event));
}

} // namespace vp
