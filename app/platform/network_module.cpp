// The network module: Qt Network, and Kerberos and the proxy library with it, are loaded with
// it, when the players are first searched for or a ticket is first printed.
#include "platform/network_module.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QVariant>

namespace {

using vp::NetworkModuleTable;

// Repeats QtNetworkInterfaces::list step for step: the system name only when it differs, up only
// when both up and running, and IPv4 addresses alone.
std::optional<QList<vp::NetworkInterfaceEntry>> interfaces()
{
    QList<vp::NetworkInterfaceEntry> entries;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        vp::NetworkInterfaceEntry entry;
        entry.name = interface.humanReadableName();
        if (interface.name() != entry.name) entry.systemName = interface.name();
        entry.index = interface.index();
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        entry.up =
            flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
        entry.multicast = flags.testFlag(QNetworkInterface::CanMulticast);
        entry.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry &address : interface.addressEntries()) {
            if (address.ip().protocol() == QAbstractSocket::IPv4Protocol)
                entry.ipv4Addresses.append(address.ip().toString());
        }
        entries.append(std::move(entry));
    }
    return entries;
}

// An unchecked cast: every device handed to these functions must be one made by openUdp or
// connectTcp here.
QAbstractSocket *socketOf(QIODevice *device)
{
    return static_cast<QAbstractSocket *>(device);
}

const QAbstractSocket *socketOf(const QIODevice *device)
{
    return static_cast<const QAbstractSocket *>(device);
}

// Both connections are returned so the caller can cut them. The signals' arguments are dropped, so
// `changed` has to ask tcpState or udpBound for the new state.
QList<QMetaObject::Connection> watch(QIODevice *device, QObject *context,
                                     std::function<void()> changed)
{
    QAbstractSocket *socket = socketOf(device);
    return {QObject::connect(socket, &QAbstractSocket::stateChanged, context,
                             [changed](QAbstractSocket::SocketState) { changed(); }),
            QObject::connect(socket, &QAbstractSocket::errorOccurred, context,
                             [changed](QAbstractSocket::SocketError) { changed(); })};
}

QIODevice *openUdp(const QString &address, int interfaceIndex, QObject *parent)
{
    auto *socket = new QUdpSocket(parent);
    // Port 0 lets the system choose a free port. On failure the socket is deleted here, so the
    // caller gets nullptr and has nothing to free.
    if (!socket->bind(QHostAddress(address), 0)) {
        delete socket;
        return nullptr;
    }
    // An index of 0 or below keeps the system's choice, and an index Qt does not know is ignored
    // the same way.
    if (interfaceIndex > 0) {
        const QNetworkInterface interface = QNetworkInterface::interfaceFromIndex(interfaceIndex);
        if (interface.isValid()) socket->setMulticastInterface(interface);
    }
    // Multicast answers are only accepted from the local link, which is what a hop limit of
    // 255 on our questions asks for.
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(255));
    // Loopback is on, so what is sent to a multicast group also reaches listeners on this
    // computer.
    socket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(1));
    return socket;
}

bool udpBound(const QIODevice *socket)
{
    return socketOf(socket)->state() == QAbstractSocket::BoundState;
}

bool sendDatagram(QIODevice *socket, const QByteArray &data, const QString &address, quint16 port)
{
    // Sent only when every byte went out. A result of -1 or a short write gives false.
    return static_cast<QUdpSocket *>(socket)->writeDatagram(data, QHostAddress(address), port) ==
           data.size();
}

bool hasPendingDatagram(QIODevice *socket)
{
    return static_cast<QUdpSocket *>(socket)->hasPendingDatagrams();
}

QByteArray receiveDatagram(QIODevice *socket, qint64 maxSize, quint16 *senderPort)
{
    const QNetworkDatagram datagram = static_cast<QUdpSocket *>(socket)->receiveDatagram(maxSize);
    *senderPort = datagram.senderPort() < 0 ? 0 : quint16(datagram.senderPort());
    return datagram.data();
}

QIODevice *connectTcp(const QString &host, quint16 port)
{
    // Without a parent, the caller owns and deletes the socket. connectToHost returns at once, and
    // progress is followed through tcpState and watch.
    auto *socket = new QTcpSocket;
    socket->connectToHost(host, port);
    return socket;
}

NetworkModuleTable::TcpState tcpState(const QIODevice *socket)
{
    // Host lookup, connecting and bound states all fall to the default, so a name still being
    // resolved reads as connecting.
    switch (socketOf(socket)->state()) {
    case QAbstractSocket::ConnectedState:
        return NetworkModuleTable::TcpState::connected;
    case QAbstractSocket::ClosingState:
        return NetworkModuleTable::TcpState::closing;
    case QAbstractSocket::UnconnectedState:
        return NetworkModuleTable::TcpState::closed;
    default:
        return NetworkModuleTable::TcpState::connecting;
    }
}

void disconnectTcp(QIODevice *socket)
{
    socketOf(socket)->disconnectFromHost();
}

void abortTcp(QIODevice *socket)
{
    socketOf(socket)->abort();
}

// Filled in by position: the order must follow the fields of NetworkModuleTable exactly.
const NetworkModuleTable table{
    &interfaces,      &watch,      &openUdp,  &udpBound,      &sendDatagram, &hasPendingDatagram,
    &receiveDatagram, &connectTcp, &tcpState, &disconnectTcp, &abortTcp,
};

} // namespace

// extern "C" keeps the name unmangled, so it matches VP_NETWORK_MODULE_ENTRY when the symbol is
// looked up by name. The table lives in static storage and stays valid while the module is loaded.
extern "C" Q_DECL_EXPORT const void *vpNetworkModule()
{
    return &table;
}
