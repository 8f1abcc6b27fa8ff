#pragma once

#include <QtGlobal>

class QCoreApplication;

namespace vp {

// Makes Enter and the keypad's Enter press the focused button in the program's own windows, as
// Space does: a floating button, a form's "Continuer", a dialog's choice. Qt's own dialogs (the
// file chooser) keep theirs, where Enter presses the default button. Only a button that has the
// focus of its window is pressed, so a field keeps its own Enter (a one-line field's confirmation,
// a new line in a multi-line one), even inside a button. A key held down presses once. The same
// filter notes the last stroke of a press key (lastPressKeyStroke()). Installed once at start
// (VitrelPannexApp::applyApplicationSettings()).
void letEnterPressButtons(QCoreApplication *application);

// The last stroke of a press key (Enter, the keypad's Enter or Space: isPressKey()) the
// application saw: the key, and the times the window system gave its press and its release (0
// while it is held, or when the window system gave no time). An overlay dialog reads it when it
// opens, to tell a double press begun before it from a press meant for it.
struct PressKeyStroke
{
    int key = 0;
    quint64 pressed = 0;
    quint64 released = 0;
};
PressKeyStroke lastPressKeyStroke();

} // namespace vp
