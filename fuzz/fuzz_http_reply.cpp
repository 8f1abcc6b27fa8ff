// Sends one request through the program's HTTP transport to a server on 127.0.0.1 that answers
// with arbitrary bytes, written in pieces, and closes: what a player or a web service could send.
// Beyond the sanitizers it checks what every client relies on: the exchange ends, a body comes
// only with a whole answer and within the size limit, a failure carries no body, and the server
// sees the request exactly once.
#include "loopback_listen.h"
#include "services/http/http_transport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;

constexpr qint64 kMaxAnswer = 8192;

void require(bool condition)
{
    if (!condition) std::abort();
}

// Answers each connection, once its request head is in, with `reply` cut into pieces whose sizes
// follow from `seed`, then closes.
class ReplyingServer : public QObject
{
  public:
    ReplyingServer(QByteArray reply, quint8 seed) : m_reply(std::move(reply)), m_seed(seed)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        require(vp::fuzz::listenOnRunPort(m_server));
    }

    quint16 port() const { return m_server.serverPort(); }

    int connections = 0;

  private:
    void answer(QTcpSocket *socket)
    {
        m_head += socket->readAll();
        if (m_answered || !m_head.contains("\r\n\r\n")) return;
        m_answered = true;
        qsizetype at = 0;
        for (qsizetype piece = 0; at < m_reply.size(); ++piece) {
            const qsizetype size = 1 + (qsizetype(m_seed) * (piece + 1)) % 97;
            const qsizetype count = std::min(size, m_reply.size() - at);
            socket->write(m_reply.constData() + at, count);
            socket->flush();
            at += count;
        }
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_reply;
    QByteArray m_head;
    quint8 m_seed;
    bool m_answered = false;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    // The first byte says how the rest is cut into pieces.
    ReplyingServer server(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)),
                          data[0]);
    vp::HttpTransport transport;
    vp::HttpRequest request{.url =
                                QUrl(QStringLiteral("http://127.0.0.1:%1/info").arg(server.port())),
                            .limits = {.connect = 5s, .send = 5s, .receive = 5s},
                            .maxAnswerBytes = kMaxAnswer};

    QEventLoop loop;
    std::optional<vp::HttpResponse> response;
    auto run = [&]() -> QCoro::Task<> {
        QCoro::Task<vp::HttpResponse> sending = transport.send(request);
        response = co_await sending;
        loop.quit();
    };
    auto running = run();
    if (!response) loop.exec();

    require(response.has_value());
    require(response->failure != vp::HttpFailure::timeout);
    require(response->status >= 0 && response->status <= 999);
    if (response->answered()) {
        require(response->status > 0);
        require(response->body.size() <= kMaxAnswer);
    } else {
        require(response->body.isEmpty());
    }
    require(server.connections == 1);
    return 0;
}
