#pragma once

#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vp {

class ItemDialog;

// Every picture a dialog picks for one target (a background, a logo, a portrait) comes through
// here: picked with the file seam, copied into the media folder as `prefix` + the clock's
// milliseconds + its own extension, and handed to `apply` only while the dialog is open. When
// the user picks again before a copy is done, only the latest pick is applied; an older copy
// still lands in the media folder, as every copy does. A copy that fails changes nothing.
class PictureCopy
{
  public:
    PictureCopy(ItemDialog *dialog, ItemDialogContext context, QString prefix);

    QCoro::Task<> pickAndCopy(std::function<void(const QString &)> apply);

  private:
    QPointer<ItemDialog> m_dialog;
    ItemDialogContext m_context;
    QString m_prefix;
    std::shared_ptr<quint64> m_latest = std::make_shared<quint64>(0);
};

} // namespace vp
