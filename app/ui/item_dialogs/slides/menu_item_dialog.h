#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits the menu of the day, read by the player from the row of the current weekday of
// a published sheet (see SheetItemDialog).
class MenuItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);
};

} // namespace vp
