/*
 * Builds the check box and grey subtitle that hand a room dialog over to the availability
 * overview, and runs that hand-over as a coroutine. A click unticks the box and calls handOver.
 * handOver opens AvailabilityDialog::show over the dialog with no initial item and the stored
 * kind, and awaits it. When an item comes back, the dialog is completed with that item.
 */
#include "ui/item_dialogs/rooms/availability_hand_over.h"

#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/rooms/availability_dialog.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/still_shown.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vp {

AvailabilityHandOver::AvailabilityHandOver(ItemDialog *dialog, ItemDialogContext context,
                                           QString kind, const QString &subtitle)
    : QWidget(dialog->body()), m_dialog(dialog), m_context(std::move(context)),
      m_kind(std::move(kind))
{
    setObjectName(QStringLiteral("availabilityHandOver"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_box = new QCheckBox(QStringLiteral("Afficher la synthèse de disponibilité"), this);
    m_box->setObjectName(QStringLiteral("availabilityHandOverBox"));
    column->addWidget(m_box);
    QLabel *note = makeGreyNote(subtitle, this);
    note->setObjectName(QStringLiteral("availabilityHandOverSubtitle"));
    note->setContentsMargins(24, 0, 0, 0);
    column->addWidget(note);
    connect(m_box, &QCheckBox::clicked, this, [this] {
        // The box only starts the overview; it never stays ticked.
        m_box->setChecked(false);
        handOver();
    });
}

QCoro::Task<> AvailabilityHandOver::handOver()
{
    // The QPointer copy turns null if the dialog is destroyed while the overview is awaited, so
    // the checks after the await see that instead of a dangling pointer.
    QPointer<ItemDialog> dialog = m_dialog;
    if (!stillShown(dialog)) co_return;
    QCoro::Task<std::optional<PlaylistItem>> overview =
        AvailabilityDialog::show(dialog.data(), m_context, std::nullopt, m_kind);
    const std::optional<PlaylistItem> item = co_await std::move(overview);
    // A cancelled overview yields no item and leaves the dialog as it was; the dialog is checked
    // again because it may have closed while the overview was open.
    if (!item || !stillShown(dialog)) co_return;
    dialog->completeWith(*item);
}

} // namespace vp
