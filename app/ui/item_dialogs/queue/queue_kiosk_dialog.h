#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits the ticket kiosk: the touch screen at the reception where a visitor picks a
// queue, may give a name and a service, and gets a number to keep on a phone or on a printed
// ticket; the visitor is then called on the waiting-room player chosen here. The settings live in
// the kiosk module's map (KindId::queueKiosk); keys this dialog does not know survive a save. A
// test ticket can be sent from here to a network ticket printer.
class QueueKioskDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);
};

} // namespace vp
