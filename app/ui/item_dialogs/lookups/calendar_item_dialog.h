#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a public calendar: the player lists its next events, read with the Google key
// the item carries.
class CalendarItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    static constexpr int kDefaultDuration = 15;
    static constexpr int kDefaultEvents = 5;
};

} // namespace vp
