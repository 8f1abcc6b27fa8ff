#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>

namespace vp {

// Ends the reply of an exchange that is over: none of its signals reaches `receiver` any more,
// its transfer stops, and it is deleted from the event loop, since the caller may be inside one
// of its signals.
inline void releaseReply(QPointer<QNetworkReply> &reply, QObject *receiver)
{
    if (!reply) return;
    QNetworkReply *held = reply;
    reply = nullptr;
    QObject::disconnect(held, nullptr, receiver, nullptr);
    held->abort();
    held->deleteLater();
}

} // namespace vp
