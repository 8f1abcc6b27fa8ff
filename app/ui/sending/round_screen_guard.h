#pragma once

#include "models/players/device.h"
#include "models/playlist_item.h"

#include <qcoro/qcorotask.h>

#include <QList>

class QWidget;

namespace vp {

// Before a programme goes to a player recorded as round: when some of `items` would be cut by
// the round screen, lists them in a dialog opened over `context` and asks whether to send
// anyway. True means go on: always when the player is not round or every item fits. "Modifier le
// programme", a click beside the dialog and `context` going away all mean no. Stores nothing, and
// holds no copy of `items`, read before the dialog opens: the caller frees them where it chooses.
QCoro::Task<bool> confirmRoundScreenSend(QWidget *context, Device device,
                                         const QList<PlaylistItem> &items);

} // namespace vp
