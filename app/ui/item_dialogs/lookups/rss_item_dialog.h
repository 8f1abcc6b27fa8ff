#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a news feed: one of the ready-made feeds, or the address of any other feed with
// an optional name. The player reads the feed itself; nothing here fetches or checks it.
class RssItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    // The value of the "Lien personnalisé" choice, where a preset choice holds its address.
    static const QString kCustom;
    static constexpr int kDefaultDuration = 15;
};

} // namespace vp
