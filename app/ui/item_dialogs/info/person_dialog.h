#pragma once

#include "models/modules/birthday_entry.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QWidget;

namespace vp {

// The person editor of the birthday board: first name, last name, team, day and month, an
// optional birth year and photo. Completes with the person, or nothing when cancelled.
class PersonDialog
{
  public:
    static QCoro::Task<std::optional<BirthdayEntry>>
    show(QWidget *parent, ItemDialogContext context, std::optional<BirthdayEntry> person);

    // The photo's name on the player for a picture copied into the media folder: the copy's base
    // name ("person_" and the time) and its extension when that is 1 to 4 ASCII letters or
    // digits, else ".jpg". Anything else could make a name the player link refuses.
    static QString photoNameFor(const QString &copiedPath);

    static constexpr int kWidth = 360;
};

} // namespace vp
