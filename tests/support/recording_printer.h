#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <sys/socket.h>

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

// A printer on 127.0.0.1 that takes each connection and resets it at once (a close with a zero
// linger time), as a printer busy with another job may.
class ResettingPrinter
{
  public:
    ResettingPrinter()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *client = m_server.nextPendingConnection()) {
                ++connections;
                const linger noLinger{1, 0};
                ::setsockopt(int(client->socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger,
                             sizeof noLinger);
                client->abort();
                client->deleteLater();
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }

    int connections = 0;

  private:
    QTcpServer m_server;
};

} // namespace vp::test
