#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a stock quote item: a security found with the symbol search, the theme, the
// header options, optional fixed background and text colours and the duration. The player
// fetches the quote itself; only a security chosen from the search can be saved.
class StockItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    static constexpr int kDefaultDuration = 10;
};

} // namespace vp
