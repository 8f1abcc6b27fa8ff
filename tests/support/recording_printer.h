#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vp::test {

// A network printer on 127.0.0.1 (or another loopback address) that keeps every byte it receives
// and never closes a connection itself.
class RecordingPrinter
{
  public:
    explicit RecordingPrinter(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost))
    {
        EXPECT_TRUE(m_server.listen(address, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *client = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(client, &QTcpSocket::readyRead, client,
                                 [this, client] { received += client->readAll(); });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }

    QByteArray received;
    int connections = 0;

  private:
    QTcpServer m_server;
};

// A printer on 127.0.0.1 that hangs up on each connection as soon as it has taken it, leaving
// what was sent unread. It runs on a thread of its own, so that its hang-up races the sender as an
// outside printer's does: before, while or after the bytes go.
class HangingUpPrinter
{
  public:
    enum class HangsUp {
        // With a zero linger time, as a printer busy with another job may.
        reset,
        // An ordinary close.
        close,
    };

    explicit HangingUpPrinter(HangsUp how)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), size), 0);
        EXPECT_EQ(::listen(m_listener, 64), 0);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, how] {
            while (true) {
                const int client = ::accept(m_listener, nullptr, nullptr);
                if (client < 0) {
                    if (errno == EINTR || errno == ECONNABORTED) continue;
                    return;
                }
                ++connections;
                if (how == HangsUp::reset) {
                    const linger noLinger{1, 0};
                    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
                }
                ::close(client);
            }
        });
    }

    ~HangingUpPrinter()
    {
        // Wakes the waiting accept, which then fails.
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

    HangingUpPrinter(const HangingUpPrinter &) = delete;
    HangingUpPrinter &operator=(const HangingUpPrinter &) = delete;

    quint16 port() const { return m_port; }

    std::atomic<int> connections = 0;

  private:
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

} // namespace vp::test
