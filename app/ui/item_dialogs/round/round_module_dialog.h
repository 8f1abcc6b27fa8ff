#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits one of the nine round-screen modules edited through a form of their own
// (countdown, key figure, reviews, QR code, message, brand screen, stock dial, currency rates
// and horoscope): the type's texts, choices, colours, search, logo or currencies, a live preview
// on a disc above them and the display duration below.
class RoundModuleDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         QString rawType,
                                                         std::optional<PlaylistItem> initial);
};

} // namespace vp
