#pragma once

class QCoreApplication;

namespace vp {

// Makes Enter and the keypad's Enter press the focused button anywhere in `application`, as Space
// does: a floating button, a form's "Continuer", a dialog's choice. Only a button that has the
// focus of its window is pressed, so a field keeps its own Enter (a one-line field's confirmation,
// a new line in a multi-line one), even inside a button. A key held down presses once. Installed
// once at start (VitrelPannexApp::applyApplicationSettings()).
void letEnterPressButtons(QCoreApplication *application);

} // namespace vp
