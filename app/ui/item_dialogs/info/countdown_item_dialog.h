#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a countdown slide: the text above the count, the target (one date and time, or a
// time of day that comes back every day), the colours, a background photo and the duration. The
// player does the counting.
class CountdownItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    static constexpr int kDefaultDuration = 10;
};

} // namespace vp
