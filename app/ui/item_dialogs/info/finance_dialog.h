#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Creates or edits the finance board module: up to four stocks found with the symbol search and
// renamed at will, up to six currencies besides the reference currency, up to six
// cryptocurrencies, the theme, the header options, an optional background and the duration. The
// player fetches the prices itself with the market-data key the save adds.
class FinanceDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    // The most hits listed under the search row.
    static constexpr int kShownHits = 8;
};

} // namespace vp
