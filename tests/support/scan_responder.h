#pragma once

// Players as a network scan meets them, for the scanner's tests and benchmark: an HTTP server on
// a loopback address that answers each request by the host it was sent to (its Host header: the
// address the scan believes it reached), after a pause, then closes. It counts the requests that
// wait for their answer at the same time and the connections still open.
//
//     vp::test::ScanResponder players(300);
//     players.replies["192.168.1.7"] = vp::test::ScanResponder::okReply(R"({"id":"p7"})");
//     ... scan with every address routed to 127.0.0.1:players.port() ...
//     EXPECT_LE(players.maxInFlight, 64);

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <map>

class QTcpSocket;

namespace vp::test {

class ScanResponder : public QObject
{
  public:
    // Listens on `address` and `port` (0: any free port).
    explicit ScanResponder(int holdMs, const QHostAddress &address = QHostAddress::LocalHost,
                           quint16 port = 0);

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }

    // "200 OK" with a JSON `body` and its length.
    static QByteArray okReply(const QByteArray &body);

    // The raw reply to requests for a host, or no reply at all when empty.
    std::map<QString, QByteArray> replies;
    // The raw reply to the hosts without one of their own.
    QByteArray otherReply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    // Called as each request is in, before it is answered.
    std::function<void(const QString &host)> onRequest;
    QStringList hostsAsked;
    QList<QByteArray> heads;
    int inFlight = 0;
    int maxInFlight = 0;
    int open = 0;

  private:
    void read(QTcpSocket *socket);

    int m_holdMs;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace vp::test
