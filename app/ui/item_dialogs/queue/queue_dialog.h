#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits the queue display of a waiting room: the number called in very large type with
// its desk and arrow, the previous calls and the numbers that wait, and a band of numbers while
// other items play. The queues (ticket letters) and desks set here are what the desk console
// gets back from the player. The settings live in the queue module's map (KindId::queue); keys
// this dialog does not know survive a save.
class QueueDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    // The queue display usually holds its screen alone: it stays for an hour unless told
    // otherwise, and a display shorter than kLowestDuration is taken as a slip.
    static constexpr int kDefaultDuration = 3600;
    static constexpr int kLowestDuration = 10;
};

} // namespace vp
