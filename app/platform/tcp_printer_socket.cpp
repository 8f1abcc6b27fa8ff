#include "platform/tcp_printer_socket.h"

#include "platform/worker_job.h"

#include <qcoro/qcorotimer.h>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>

#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vp {

namespace {

using std::chrono::milliseconds;

// The printer's acknowledgements come with no event of their own: a wait for them looks again
// this often.
constexpr milliseconds kAcknowledgementPoll{10};

// What is left of `deadline`, never negative.
milliseconds leftOf(const QDeadlineTimer &deadline)
{
    return milliseconds(std::max<qint64>(0, deadline.remainingTime()));
}

// Waits until `descriptor` has something to read, an error or a hang-up (or, with `orWritable`,
// room for more bytes), or until `wait` has passed; whoever resumes looks at what happened.
QCoro::Task<> nextEvent(int descriptor, bool orWritable, milliseconds wait)
{
    QTimer wake;
    wake.setSingleShot(true);
    QSocketNotifier reading(qintptr(descriptor), QSocketNotifier::Read);
    QSocketNotifier writing(qintptr(descriptor), QSocketNotifier::Write);
    writing.setEnabled(orWritable);
    const auto now = [&reading, &writing, &wake] {
        reading.setEnabled(false);
        writing.setEnabled(false);
        wake.start(0);
    };
    QObject::connect(&reading, &QSocketNotifier::activated, &wake, now);
    QObject::connect(&writing, &QSocketNotifier::activated, &wake, now);
    wake.start(wait);
    co_await qCoro(wake).waitForTimeout();
}

// Waits until `descriptor` can be written to, which a connection under way becomes once the
// system has settled it either way.
QCoro::Task<> writable(int descriptor)
{
    const auto ready = [descriptor] {
        pollfd entry{descriptor, POLLOUT, 0};
        return ::poll(&entry, 1, 0) != 0;
    };
    // The long wait only lets the coroutine suspend: the system's own attempt ends long before.
    while (!ready())
        co_await nextEvent(descriptor, true, std::chrono::hours(24));
}

// The error the system holds for `descriptor`, which reading it clears; 0 when there is none.
int pendingError(int descriptor)
{
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
}

// Bytes handed to the system that the printer has not acknowledged yet.
int unacknowledged(int descriptor)
{
    int count = 0;
    return ::ioctl(descriptor, SIOCOUTQ, &count) == 0 ? count : 0;
}

enum class Heard { nothing, hungUp, failed };

// Reads and drops what the printer has said (a status byte, say): whether it has hung up, or the
// connection failed.
Heard drain(int descriptor)
{
    char buffer[4096];
    // A printer that talks without end is read a little on each look.
    for (int round = 0; round < 16; ++round) {
        const ssize_t got = ::recv(descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) continue;
        if (got == 0) return Heard::hungUp;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? Heard::nothing : Heard::failed;
    }
    return Heard::nothing;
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
        result = pendingError(descriptor) == 0 ? 0 : -1;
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
    WorkerJob<QHostInfo> lookup =
        onWorker([](const QString &name) { return QHostInfo::fromName(name); }, std::move(host));
    const QHostInfo info = co_await lookup;
    co_return info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>();
}

} // namespace

TcpPrinterSocket::TcpPrinterSocket() = default;

TcpPrinterSocket::~TcpPrinterSocket()
{
    drop();
}

QCoro::Task<bool> TcpPrinterSocket::open(QString host, quint16 port)
{
    drop();
    // Each address once, in turn: a refused or reset attempt is an answer, never tried again.
    const QList<QHostAddress> addresses = co_await addressesOf(host);
    for (const QHostAddress &address : addresses) {
        const int descriptor = co_await connectTo(address, port);
        if (descriptor < 0) continue;
        m_descriptor = descriptor;
        co_return true;
    }
    co_return false;
}

bool TcpPrinterSocket::write(const QByteArray &bytes)
{
    if (m_descriptor < 0) return false;
    m_pending += bytes;
    return sendPending();
}

// The bytes are taken once the printer's system acknowledged them: a printer that resets the
// connection or hangs up at once may still leave them all handed over on this side.
QCoro::Task<bool> TcpPrinterSocket::flush(milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    while (m_descriptor >= 0) {
        if (!sendPending() || pendingError(m_descriptor) != 0) break;
        const Heard heard = drain(m_descriptor);
        if (heard == Heard::failed) break;
        // Its acknowledgements come before its hang-up: what is not acknowledged then never
        // will be.
        if (m_pending.isEmpty() && unacknowledged(m_descriptor) == 0) co_return true;
        if (heard == Heard::hungUp || deadline.hasExpired()) break;
        co_await nextEvent(m_descriptor, !m_pending.isEmpty(),
                           std::min(kAcknowledgementPoll, leftOf(deadline)));
    }
    co_return false;
}

// A printer that read everything closes its side once this one is closed, or keeps it open; one
// that did not resets the connection, at once or a little later.
QCoro::Task<bool> TcpPrinterSocket::close(milliseconds limit)
{
    if (m_descriptor < 0) co_return false;
    bool clean = sendPending() && m_pending.isEmpty() && ::shutdown(m_descriptor, SHUT_WR) == 0;
    const QDeadlineTimer deadline(limit);
    while (clean) {
        const Heard heard = drain(m_descriptor);
        clean = heard != Heard::failed && pendingError(m_descriptor) == 0;
        if (heard == Heard::hungUp || deadline.hasExpired()) break;
        co_await nextEvent(m_descriptor, false, leftOf(deadline));
    }
    if (!clean) {
        drop();
        co_return false;
    }
    ::close(m_descriptor);
    m_descriptor = -1;
    co_return true;
}

bool TcpPrinterSocket::sendPending()
{
    while (!m_pending.isEmpty()) {
        const ssize_t sent = ::send(m_descriptor, m_pending.constData(), size_t(m_pending.size()),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            m_pending.remove(0, qsizetype(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        return sent == 0 || errno == EAGAIN || errno == EWOULDBLOCK;
    }
    return true;
}

void TcpPrinterSocket::drop()
{
    m_pending.clear();
    if (m_descriptor < 0) return;
    // With a zero linger time the printer hears a reset at once, never the rest of a job.
    const linger now{1, 0};
    ::setsockopt(m_descriptor, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(m_descriptor);
    m_descriptor = -1;
}

} // namespace vp
