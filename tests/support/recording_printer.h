#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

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

} // namespace vp::test
