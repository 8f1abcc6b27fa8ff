#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// The birthday board, flat (KindId::birthdays) or round (KindId::roundBirthdays): the people with
// their optional photos, added one by one or imported from a spreadsheet, how names and years show,
// the message, the weekend rule and the background. The photos travel with the item under
// "_legalFiles".
class BirthdaysDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial,
                                                         bool round);

    static constexpr int kWidth = 480;
    static constexpr int kMessageLength = 90;
};

} // namespace vp
