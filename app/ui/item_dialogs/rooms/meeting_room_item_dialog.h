#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits the board of a tablet beside a meeting room: the room's calendar, either a
// Google calendar shared with the calendar service account or a Microsoft 365 room mailbox of a
// linked organisation, its name, colour, photo and logo. When adding, it can hand over to the
// availability overview of all rooms and then completes with that item instead.
class MeetingRoomItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    // The board follows the room all day: its display time is not the user's to choose.
    static constexpr int kDuration = 3600;
};

} // namespace vp
