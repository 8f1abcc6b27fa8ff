#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Edits a road traffic item: the travel time between two places, both found with the place
// search, one after the other through one search field. The add sheet no longer offers the kind,
// but the dialog still makes a new one when opened without an item.
class TrafficItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    static constexpr int kDefaultDuration = 12;
};

} // namespace vp
