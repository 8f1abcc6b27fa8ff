#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a QR code slide: the address the player encodes, the text above it, the colours
// of the slide, a background photo and the duration. The code itself is always drawn black on
// white by the player, so the dialog shows no preview.
class QrCodeItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    static constexpr int kDefaultDuration = 12;
};

} // namespace vp
