#include "platform/tcp_printer_socket.h"

#include <qcoro/qcorotimer.h>

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTimer>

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

} // namespace

TcpPrinterSocket::TcpPrinterSocket() = default;

TcpPrinterSocket::~TcpPrinterSocket()
{
    if (m_socket) m_socket->abort();
}

QCoro::Task<bool> TcpPrinterSocket::open(QString host, quint16 port)
{
    if (m_socket) m_socket->abort();
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(host, port);
    const QDeadlineTimer noLimit(QDeadlineTimer::Forever);
    while (true) {
        switch (m_socket->state()) {
        case QAbstractSocket::ConnectedState:
            co_return true;
        case QAbstractSocket::UnconnectedState:
        case QAbstractSocket::ClosingState:
            co_return false;
        default:
            co_await nextChange(m_socket.get(), noLimit);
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
