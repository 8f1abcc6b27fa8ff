/*
 * Serves each accepted connection by buffering its bytes per socket until a request head ends with
 * a blank line, then records that head and its Host name and answers after the hold delay. Shared
 * state ties the steps together: m_buffers holds a socket's partial head until it completes or the
 * socket disconnects, inFlight rises when a head is read and falls when its timer fires, and open
 * follows accept and disconnect. A host whose reply is empty is never answered, so it stays
 * counted in inFlight.
 */
#include "support/scan_responder.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace vp::test {

ScanResponder::ScanResponder(int holdMs, const QHostAddress &address, quint16 port)
    : m_holdMs(holdMs)
{
    // A scan opens many connections at once.
    m_server.setListenBacklogSize(1024);
    m_server.listen(address, port);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++open;
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                --open;
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    });
}

QByteArray ScanResponder::okReply(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

void ScanResponder::read(QTcpSocket *socket)
{
    // operator[] makes an empty buffer on a socket's first read, so a head split over several
    // reads is joined.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const qsizetype hostAt = buffer.indexOf("Host: ");
    const QString host =
        QString::fromLatin1(buffer.mid(hostAt + 6, buffer.indexOf(':', hostAt + 6) - hostAt - 6));
    heads.append(buffer.left(end));
    m_buffers.remove(socket);
    hostsAsked.append(host);
    maxInFlight = std::max(maxInFlight, ++inFlight);
    if (onRequest) onRequest(host);
    const auto found = replies.find(host);
    const QByteArray reply = found != replies.end() ? found->second : otherReply;
    if (reply.isEmpty()) return; // stalls
    QPointer<QTcpSocket> guard(socket);
    // The guard covers a client that hangs up during the hold; inFlight drops first, so it falls
    // even then.
    QTimer::singleShot(m_holdMs, this, [this, guard, reply] {
        --inFlight;
        if (!guard) return;
        guard->write(reply);
        guard->disconnectFromHost();
    });
}

} // namespace vp::test
