#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits the screen of one salon of a funeral home: the deceased's photo, names and dates,
// a header and a secondary text, and optionally the ceremony, a QR code and the occupancy bar
// touched on the salon's screen. When adding, it can hand over to the availability overview of
// all salons and then completes with that item instead.
class FuneralItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    static constexpr int kDefaultDuration = 30;
    static QString defaultOccupiedMessage();
};

} // namespace vp
