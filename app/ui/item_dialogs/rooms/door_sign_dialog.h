#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits the door sign: a tablet beside an office door showing a person's name, function
// and office and the state the person chooses on it, which may follow a Google or Microsoft 365
// calendar and, with Microsoft 365, the person's Teams presence. The settings live in the door sign
// module's settings map (KindId::doorSign); keys this dialog does not know survive a save.
class DoorSignDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    // The sign is usually the only thing its tablet shows: it stays for an hour unless told
    // otherwise, and a shorter display than kLowestDuration is taken as a slip.
    static constexpr int kDefaultDuration = 3600;
    static constexpr int kLowestDuration = 10;
};

} // namespace vp
