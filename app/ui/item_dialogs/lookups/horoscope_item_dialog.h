#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Edits a horoscope item: only its duration and theme. A horoscope is added without a dialog,
// so this one always edits an item.
class HoroscopeItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         PlaylistItem item);

    static constexpr int kDefaultDuration = 25;
};

} // namespace vp
