#pragma once

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace vp {

class DeviceApi;

// The faces one send goes to, in order: a single empty entry for a player with one face (sent
// without a face), or "A", "B", or "A" then "B".
using SendFaces = QList<std::optional<QString>>;

// Asks the player at ip:port for its information and, when it has two faces or more, asks over
// `context` on which face the send goes. A player that does not answer, whatever the reason, is
// sent to once without a face: the upload that follows says what is wrong. Nothing comes back
// when the dialog is dismissed or `context` goes away, and then the caller stops without a word.
// `api` belongs to `context` and is not used once `context` is gone.
QCoro::Task<std::optional<SendFaces>> pickFacesForSend(QWidget *context, DeviceApi &api, QString ip,
                                                       int port);

} // namespace vp
