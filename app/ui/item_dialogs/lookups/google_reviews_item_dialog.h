#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a reviews item: the rating and reviews of one business found with the place
// search, shown one, two or four at a time.
class GoogleReviewsItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    static constexpr int kDefaultDuration = 12;
};

} // namespace vp
