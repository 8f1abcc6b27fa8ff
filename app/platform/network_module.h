#pragma once

#include "platform/network_interfaces.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <optional>

namespace vp {

// What the network module ("network", with Qt Network and the libraries it brings: Kerberos and
// the proxy library) offers: the sockets of the players' search and of the ticket printer, and
// the computer's network interfaces. HTTP does not need it (libcurl). The sockets are handed out
// as QIODevice: the rest of the program reads and writes them through that, hears their
// readyRead and bytesWritten signals, and asks the module for the rest.
struct NetworkModuleTable
{
    std::optional<QList<NetworkInterfaceEntry>> (*interfaces)();

    // Calls `changed` whenever the socket's state changes or it reports an error, as long as
    // `context` lives.
    QList<QMetaObject::Connection> (*watch)(QIODevice *socket, QObject *context,
                                            std::function<void()> changed);

    // A UDP socket bound to the IPv4 or IPv6 `address` on a port the system chooses, its
    // multicast leaving through the interface numbered `interfaceIndex` (0: the system's choice)
    // with a hop limit of 255 and looped back to this computer; nullptr when it cannot be bound.
    // Owned by `parent`.
    QIODevice *(*openUdp)(const QString &address, int interfaceIndex, QObject *parent);
    // False when the socket is no longer bound (closed, or broken).
    bool (*udpBound)(const QIODevice *socket);
    bool (*sendDatagram)(QIODevice *socket, const QByteArray &data, const QString &address,
                         quint16 port);
    bool (*hasPendingDatagram)(QIODevice *socket);
    // The next datagram, cut at `maxSize` bytes, and the port it came from.
    QByteArray (*receiveDatagram)(QIODevice *socket, qint64 maxSize, quint16 *senderPort);

    enum class TcpState { connecting, connected, closing, closed };
    // A TCP socket connecting to `host` (a name or an address) and `port`; owned by the caller.
    QIODevice *(*connectTcp)(const QString &host, quint16 port);
    TcpState (*tcpState)(const QIODevice *socket);
    // Closes once what is written is sent.
    void (*disconnectTcp)(QIODevice *socket);
    // Closes at once, dropping what is not sent.
    void (*abortTcp)(QIODevice *socket);
};

// The module's table, loaded on first use; nullptr when it cannot be loaded (the network is then
// out of reach, as on a computer without one). Any thread.
const NetworkModuleTable *networkModule();

} // namespace vp

#define VP_NETWORK_MODULE_ENTRY "vpNetworkModule"
