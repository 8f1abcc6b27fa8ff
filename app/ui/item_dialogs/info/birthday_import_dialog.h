#pragma once

#include "models/modules/birthday_entry.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QList>

#include <chrono>

#include <optional>

class QWidget;

namespace vp {

// "Importer une liste": people from a spreadsheet or CSV file, from the link of a sheet
// published as CSV, or from lines pasted in its text area. Completes with at least one person,
// or nothing when cancelled; every failure stays shown in the dialog so the user can try again.
class BirthdayImportDialog
{
  public:
    // `linkLimit`: the longest a link may take to come in (tests shorten it).
    static QCoro::Task<std::optional<QList<BirthdayEntry>>>
    show(QWidget *parent, ItemDialogContext context,
         std::chrono::milliseconds linkLimit = std::chrono::seconds(12));

    static constexpr int kWidth = 440;
};

} // namespace vp
