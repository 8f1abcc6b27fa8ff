#pragma once

// Printer connections for tests. LoopbackPrinterSocket is a real TCP connection that reaches only
// this computer; FakePrinterSocket plays what loopback cannot (a name that does not resolve, a
// printer that never takes the bytes) and keeps a log shared with the test.

#include "platform/printer_socket.h"
#include "platform/tcp_printer_socket.h"

#include <qcoro/qcorotimer.h>

#include <QHostAddress>
#include <QList>

#include <memory>
#include <utility>

namespace vp::test {

// What the fake sockets of one test saw.
struct PrinterSocketLog
{
    QList<std::pair<QString, quint16>> opened;
    QList<QByteArray> writes;
    int closed = 0;
    int destroyed = 0;
};

class FakePrinterSocket final : public PrinterSocket
{
  public:
    enum class Plays {
        // The host name is not found.
        unknownHost,
        // Connected, but the bytes never leave.
        neverTakes,
    };

    FakePrinterSocket(Plays plays, std::shared_ptr<PrinterSocketLog> log)
        : m_plays(plays), m_log(std::move(log))
    {}
    ~FakePrinterSocket() override { ++m_log->destroyed; }

    QCoro::Task<bool> open(QString host, quint16 port) override
    {
        m_log->opened.append({host, port});
        co_return m_plays != Plays::unknownHost;
    }

    bool write(const QByteArray &bytes) override
    {
        m_log->writes.append(bytes);
        return true;
    }

    QCoro::Task<bool> flush(std::chrono::milliseconds limit) override
    {
        co_await QCoro::sleepFor(limit);
        co_return false;
    }

    QCoro::Task<bool> close(std::chrono::milliseconds) override
    {
        ++m_log->closed;
        co_return true;
    }

  private:
    Plays m_plays;
    std::shared_ptr<PrinterSocketLog> m_log;
};

// A real connection for "localhost" and loopback addresses; any other host fails at once, with no
// lookup and no packet.
class LoopbackPrinterSocket final : public PrinterSocket
{
  public:
    QCoro::Task<bool> open(QString host, quint16 port) override
    {
        if (host != QLatin1String("localhost") && !QHostAddress(host).isLoopback()) co_return false;
        QCoro::Task<bool> opening = m_real.open(host, port);
        co_return co_await std::move(opening);
    }
    bool write(const QByteArray &bytes) override { return m_real.write(bytes); }
    QCoro::Task<bool> flush(std::chrono::milliseconds limit) override
    {
        return m_real.flush(limit);
    }
    QCoro::Task<bool> close(std::chrono::milliseconds limit) override
    {
        return m_real.close(limit);
    }

  private:
    TcpPrinterSocket m_real;
};

} // namespace vp::test
