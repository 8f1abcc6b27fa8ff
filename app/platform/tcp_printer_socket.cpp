#include "platform/tcp_printer_socket.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vp {

namespace {

// Waits for the next change of the socket's state or of what it still has to write, or for
// `deadline`; whoever resumes checks what happened.
QCoro::Task<> nextChange(QTcpSocket *socket, QDeadlineTimer deadline)
{
    QTimer wake;
    wake.setSingleShot(true);
    const auto now = [&wake] { wake.start(0); };
    const QMetaObject::Connection connections[] = {
        QObject::connect(socket, &QAbstractSocket::stateChanged, &wake, now),
        QObject::connect(socket, &QAbstractSocket::errorOccurred, &wake, now),
        QObject::connect(socket, &QIODevice::bytesWritten, &wake, now),
    };
    // The timer must run for the wait to suspend; without a deadline the caller simply looks
    // again after a day.
    wake.start(deadline.isForever()
                   ? std::chrono::milliseconds(std::chrono::hours(24))
                   : std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())));
    co_await qCoro(wake).waitForTimeout();
    for (const QMetaObject::Connection &connection : connections)
        QObject::disconnect(connection);
}

// Waits until `descriptor` can be written to, which a connection under way becomes once the
// system has settled it either way.
QCoro::Task<> writable(int descriptor)
{
    const auto ready = [descriptor] {
        pollfd entry{descriptor, POLLOUT, 0};
        return ::poll(&entry, 1, 0) != 0;
    };
    while (!ready()) {
        QSocketNotifier notifier(qintptr(descriptor), QSocketNotifier::Write);
        QTimer wake;
        wake.setSingleShot(true);
        QObject::connect(&notifier, &QSocketNotifier::activated, &wake, [&notifier, &wake] {
            notifier.setEnabled(false);
            wake.start(0);
        });
        // Only for the wait to suspend: the system's own attempt ends long before.
        wake.start(std::chrono::hours(24));
        co_await qCoro(wake).waitForTimeout();
    }
}

// One connection attempt to `address`; the connected descriptor, or -1 once the system refused or
// gave it up. Done here rather than by QTcpSocket: a printer that accepts and at once resets the
// connection makes QTcpSocket connect again and again, tens of times a second, without ever
// reporting a failure.
QCoro::Task<int> connectTo(QHostAddress address, quint16 port)
{
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *in = reinterpret_cast<sockaddr_in *>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        in->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof *in;
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *in = reinterpret_cast<sockaddr_in6 *>(&storage);
        in->sin6_family = AF_INET6;
        in->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::copy(std::begin(bytes.c), std::end(bytes.c), in->sin6_addr.s6_addr);
        const QString scope = address.scopeId();
        bool numeric = false;
        const uint index = scope.toUInt(&numeric);
        in->sin6_scope_id =
            numeric ? index : uint(QNetworkInterface::interfaceIndexFromName(scope));
        length = sizeof *in;
    } else {
        co_return -1;
    }
    const int descriptor =
        ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (descriptor < 0) co_return -1;
    int result = 0;
    do {
        result = ::connect(descriptor, reinterpret_cast<const sockaddr *>(&storage), length);
    } while (result < 0 && errno == EINTR);
    if (result < 0 && errno == EINPROGRESS) {
        co_await writable(descriptor);
        int error = 0;
        socklen_t size = sizeof error;
        result = ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0
                     ? 0
                     : -1;
    }
    if (result < 0) {
        ::close(descriptor);
        co_return -1;
    }
    co_return descriptor;
}

// The addresses of `host`: itself when it is one, else what the system's resolver gives, in its
// order. Empty when the name is not found.
QCoro::Task<QList<QHostAddress>> addressesOf(QString host)
{
    const QHostAddress literal(host);
    if (!literal.isNull()) co_return QList<QHostAddress>{literal};
    QFuture<QHostInfo> lookup = QtConcurrent::run([host] { return QHostInfo::fromName(host); });
    const QHostInfo info = co_await lookup;
    co_return info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>();
}

} // namespace

TcpPrinterSocket::TcpPrinterSocket() = default;

TcpPrinterSocket::~TcpPrinterSocket()
{
    if (m_socket) m_socket->abort();
}

QCoro::Task<bool> TcpPrinterSocket::open(QString host, quint16 port)
{
    if (m_socket) m_socket->abort();
    m_socket.reset();
    // Each address once, in turn: a refused or reset attempt is an answer, never tried again.
    const QList<QHostAddress> addresses = co_await addressesOf(host);
    for (const QHostAddress &address : addresses) {
        const int descriptor = co_await connectTo(address, port);
        if (descriptor < 0) continue;
        auto socket = std::make_unique<QTcpSocket>();
        if (!socket->setSocketDescriptor(descriptor)) {
            ::close(descriptor);
            co_return false;
        }
        m_socket = std::move(socket);
        co_return true;
    }
    co_return false;
}

bool TcpPrinterSocket::write(const QByteArray &bytes)
{
    return m_socket && m_socket->write(bytes) == bytes.size();
}

QCoro::Task<bool> TcpPrinterSocket::flush(std::chrono::milliseconds limit)
{
    if (!m_socket) co_return false;
    const QDeadlineTimer deadline(limit);
    while (m_socket->bytesToWrite() > 0) {
        if (m_socket->state() != QAbstractSocket::ConnectedState || deadline.hasExpired())
            co_return false;
        co_await nextChange(m_socket.get(), deadline);
    }
    co_return m_socket->state() == QAbstractSocket::ConnectedState;
}

QCoro::Task<> TcpPrinterSocket::close(std::chrono::milliseconds limit)
{
    if (!m_socket) co_return;
    const QDeadlineTimer deadline(limit);
    m_socket->disconnectFromHost();
    while (m_socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        co_await nextChange(m_socket.get(), deadline);
}

} // namespace vp
