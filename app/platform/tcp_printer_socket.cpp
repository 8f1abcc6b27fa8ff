#include "platform/tcp_printer_socket.h"

#include "platform/network_module.h"

#include <qcoro/qcorotimer.h>

#include <QDeadlineTimer>
#include <QTimer>

namespace vp {

namespace {

using TcpState = NetworkModuleTable::TcpState;

// Waits for the next change of the socket's state or of what it still has to write, or for
// `deadline`; whoever resumes checks what happened.
QCoro::Task<> nextChange(const NetworkModuleTable &network, QIODevice *socket,
                         QDeadlineTimer deadline)
{
    QTimer wake;
    wake.setSingleShot(true);
    const auto now = [&wake] { wake.start(0); };
    QList<QMetaObject::Connection> connections = network.watch(socket, &wake, now);
    connections.append(QObject::connect(socket, &QIODevice::bytesWritten, &wake, now));
    // The timer must run for the wait to suspend; without a deadline the caller simply looks
    // again after a day.
    wake.start(deadline.isForever()
                   ? std::chrono::milliseconds(std::chrono::hours(24))
                   : std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())));
    co_await qCoro(wake).waitForTimeout();
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        QObject::disconnect(connection);
}

} // namespace

TcpPrinterSocket::TcpPrinterSocket() = default;

TcpPrinterSocket::~TcpPrinterSocket()
{
    if (m_socket) networkModule()->abortTcp(m_socket.get());
}

QCoro::Task<bool> TcpPrinterSocket::open(QString host, quint16 port)
{
    const NetworkModuleTable *network = networkModule();
    if (!network) co_return false;
    if (m_socket) network->abortTcp(m_socket.get());
    m_socket.reset(network->connectTcp(host, port));
    const QDeadlineTimer noLimit(QDeadlineTimer::Forever);
    while (true) {
        switch (network->tcpState(m_socket.get())) {
        case TcpState::connected:
            co_return true;
        case TcpState::closed:
        case TcpState::closing:
            co_return false;
        case TcpState::connecting:
            co_await nextChange(*network, m_socket.get(), noLimit);
        }
    }
}

bool TcpPrinterSocket::write(const QByteArray &bytes)
{
    return m_socket && m_socket->write(bytes) == bytes.size();
}

QCoro::Task<bool> TcpPrinterSocket::flush(std::chrono::milliseconds limit)
{
    if (!m_socket) co_return false;
    const NetworkModuleTable &network = *networkModule();
    const QDeadlineTimer deadline(limit);
    while (m_socket->bytesToWrite() > 0) {
        if (network.tcpState(m_socket.get()) != TcpState::connected || deadline.hasExpired())
            co_return false;
        co_await nextChange(network, m_socket.get(), deadline);
    }
    co_return network.tcpState(m_socket.get()) == TcpState::connected;
}

QCoro::Task<> TcpPrinterSocket::close(std::chrono::milliseconds limit)
{
    if (!m_socket) co_return;
    const NetworkModuleTable &network = *networkModule();
    const QDeadlineTimer deadline(limit);
    network.disconnectTcp(m_socket.get());
    while (network.tcpState(m_socket.get()) != TcpState::closed && !deadline.hasExpired())
        co_await nextChange(network, m_socket.get(), deadline);
}

} // namespace vp
