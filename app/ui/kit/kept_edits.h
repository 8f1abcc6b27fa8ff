#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>

namespace vp {

class OverlayDialog;

// What a dialog holds that closing it would lose (values typed in a form). While `holdsEdits`
// says true, Enter with no control of `dialog` focused presses nothing, and Escape or a click on
// its cover asks "Quitter sans enregistrer ?" with `lost` ("Rester", the default, or "Quitter")
// before it closes as dismissed. Set once, before the dialog opens.
void keepEdits(OverlayDialog *dialog, std::function<bool()> holdsEdits, QString lost);

// Whether `dialog` holds edits now (none without keepEdits()).
bool holdsEdits(const OverlayDialog *dialog);

// Asks whether to drop the edits of `dialog` and, when the user says so, closes it as
// dismissed. A second call while the question is open does nothing more.
QCoro::Task<> askToDropEdits(OverlayDialog *dialog);

} // namespace vp
