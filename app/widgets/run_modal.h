#pragma once

class QDialog;

namespace vp {

// Runs `dialog` (created with `new`) as a modal window and deletes it once it is closed.
// Returns its result code, or QDialog::Rejected when the dialog went away in the meantime
// (its parent window closed). Results the dialog produced must be collected through its
// signals before this returns: nothing of the dialog is left afterwards.
int runModal(QDialog *dialog);

} // namespace vp
