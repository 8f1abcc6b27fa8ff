/*
 * Runs a heap dialog modally, then deletes it; the QPointer covers the dialog being deleted during
 * exec().
 */
#include "widgets/run_modal.h"

#include <QDialog>
#include <QPointer>

namespace vp {

int runModal(QDialog *dialog)
{
    if (!dialog) return QDialog::Rejected;
    QPointer<QDialog> guard(dialog);
    const int result = dialog->exec();
    if (!guard) return QDialog::Rejected;
    delete dialog;
    return result;
}

} // namespace vp
