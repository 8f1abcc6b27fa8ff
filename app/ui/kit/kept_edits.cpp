/*
 * Attaches to an overlay dialog a child object that holds a test for unsaved edits and the text to
 * warn with. holdsEdits() runs that test. askToDropEdits() asks whether to leave and rejects the
 * dialog on yes. The object is found again by scanning the dialog's children.
 */
#include "ui/kit/kept_edits.h"

#include "ui/kit/alert_dialog.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/still_shown.h"

#include <QPointer>

#include <utility>

namespace vp {

namespace {

// Held by the dialog, as its child.
class KeptEdits : public QObject
{
  public:
    KeptEdits(OverlayDialog *dialog, std::function<bool()> holdsEdits, QString lost)
        : QObject(dialog), holds(std::move(holdsEdits)), lostText(std::move(lost))
    {}

    std::function<bool()> holds;
    QString lostText;
    bool asking = false;
};

KeptEdits *keptEditsOf(const OverlayDialog *dialog)
{
    if (!dialog) return nullptr;
    for (QObject *child : dialog->children()) {
        if (auto *kept = dynamic_cast<KeptEdits *>(child)) return kept;
    }
    return nullptr;
}

} // namespace

void keepEdits(OverlayDialog *dialog, std::function<bool()> holdsEdits, QString lost)
{
    // There is at most one per dialog: an earlier one is deleted before the new one is made.
    delete keptEditsOf(dialog);
    new KeptEdits(dialog, std::move(holdsEdits), std::move(lost));
}

bool holdsEdits(const OverlayDialog *dialog)
{
    const KeptEdits *kept = keptEditsOf(dialog);
    return kept && kept->holds && kept->holds();
}

QCoro::Task<> askToDropEdits(OverlayDialog *dialog)
{
    QPointer<KeptEdits> kept = keptEditsOf(dialog);
    // While a question is open, `asking` drops any second request.
    if (!kept || kept->asking) co_return;
    kept->asking = true;
    QPointer<OverlayDialog> self(dialog);
    const bool leaving = co_await askToLeaveUnsaved(dialog, kept->lostText);
    // The dialog or its object may be gone by the time the answer arrives; nothing is touched
    // then.
    if (!stillShown(self) || !kept) co_return;
    kept->asking = false;
    if (leaving && self->isOpen()) self->reject();
}

} // namespace vp
