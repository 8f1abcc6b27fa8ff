#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a train arrivals board: the departures board's dialog with its own texts and
// factory.
class SncfArrivalsItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);
};

} // namespace vp
