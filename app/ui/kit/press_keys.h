#pragma once

class QKeyEvent;

namespace vp {

// Whether `event` is Enter or Return without modifiers but the keypad's, held down or not.
bool isEnterKey(const QKeyEvent *event);
// Whether `event` presses the focused control as a tap does: Enter, Return (isEnterKey()) or
// Space, without modifiers but the keypad's; a key held down presses once.
bool isPressKey(const QKeyEvent *event);

} // namespace vp
