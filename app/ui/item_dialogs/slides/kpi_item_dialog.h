#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a key-figure slide, read by the player from a published sheet of titles and
// values (see SheetItemDialog).
class KpiItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);
};

} // namespace vp
