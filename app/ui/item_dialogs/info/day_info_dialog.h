#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits the day information module, flat or round: which blocks the player shows (the
// date and name day, on this day, a quote, an anecdote), its theme and background, with a preview
// dated today.
class DayInfoDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial,
                                                         bool round);
};

} // namespace vp
