#pragma once

#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;

namespace vp {

class ItemDialog;

// The check box that a room dialog shows when adding (meeting room, funeral room): "Afficher la
// synthèse de disponibilité". Acting on it opens the availability overview of `kind` ("meeting"
// or "funeral") over the dialog; when the overview completes with an item, the dialog closes at
// once with that item in place of its own; when it is cancelled, the dialog stays as it was. The
// box itself is never left ticked.
//
//     column->addWidget(new AvailabilityHandOver(dialog, context, u"funeral"_s, subtitle));
class AvailabilityHandOver : public QWidget
{
    Q_OBJECT

  public:
    AvailabilityHandOver(ItemDialog *dialog, ItemDialogContext context, QString kind,
                         const QString &subtitle);

    QCheckBox *box() const { return m_box; }

    // Opens the overview and hands its item to the dialog, as acting on the box does.
    QCoro::Task<> handOver();

  private:
    QPointer<ItemDialog> m_dialog;
    ItemDialogContext m_context;
    QString m_kind;
    QCheckBox *m_box = nullptr;
};

} // namespace vp
