#include "support/fake_web_host.h"

#include "support/run_queued_events.h"
#include "support/test_certificates.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace vp::test {

namespace {

// A head that has not ended within this many bytes gets the connection aborted.
constexpr qsizetype kMaxHead = 64 * 1024;
// Caps the Content-Length of a plain body, so a larger declared length is read only up to 4 MiB.
// Multipart bodies are not capped.
constexpr qsizetype kMaxBody = 4 * 1024 * 1024;

QString formDecoded(QByteArray text)
{
    // '+' is replaced before percent-decoding so an encoded plus survives: "a+b%2Bc" gives "a
    // b+c".
    text.replace('+', ' ');
    return QUrl::fromPercentEncoding(text);
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        // Any other status is sent with a generic phrase, e.g. 302 gives "HTTP/1.1 302 Status".
        return "Status";
    }
}

} // namespace

QByteArray WebRequest::header(const QByteArray &lowerCaseName) const
{
    // Returns the first header of that name; the name must be lower-case because stored names are.
    // A missing header gives an empty array.
    for (const auto &[name, value] : headers) {
        if (name == lowerCaseName) return value;
    }
    return {};
}

bool WebRequest::hasHeader(const QByteArray &lowerCaseName) const
{
    // Tells a header sent with an empty value apart from a missing one, which header() cannot do.
    for (const auto &header : headers) {
        if (header.first == lowerCaseName) return true;
    }
    return false;
}

QList<QPair<QString, QString>> WebRequest::queryItems() const
{
    QList<QPair<QString, QString>> items;
    // Needed because splitting an empty query would still yield one empty item.
    if (rawQuery.isEmpty()) return items;
    for (const QByteArray &pair : rawQuery.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0) {
            items.append({formDecoded(pair), QString()});
        } else {
            // Splits at the first '=' only: "a=1=2" gives ("a", "1=2"). A piece without '='
            // becomes a name with an empty value.
            items.append({formDecoded(pair.left(equals)), formDecoded(pair.mid(equals + 1))});
        }
    }
    return items;
}

QString WebRequest::queryValue(QAnyStringView key) const
{
    const QString wanted = key.toString();
    for (const auto &[name, value] : queryItems()) {
        // The first item wins when a name repeats. A missing name and an empty value give the same
        // result.
        if (name == wanted) return value;
    }
    return {};
}

WebReply WebReply::json(const Json &body, int status)
{
    WebReply reply;
    reply.status = status;
    // The content type keeps its JSON default.
    reply.body = QByteArray::fromStdString(body.dump());
    return reply;
}

WebReply WebReply::raw(QByteArray body, int status, QByteArray contentType)
{
    WebReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

// One connection: reads one request, records it, answers, and waits for the client to close.
class FakeWebHost::Connection : public QObject
{
  public:
    Connection(FakeWebHost &host, QTcpSocket *socket)
        : QObject(&host), m_host(host), m_socket(socket)
    {
        // The socket becomes the Connection's child and the Connection the host's child, so
        // deleting the host deletes both.
        socket->setParent(this);
        ++m_host.m_open;
        connect(socket, &QTcpSocket::readyRead, this, [this] { onReadable(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { closed(); });
        // Bytes may already be waiting before readyRead was connected, so they are read at once.
        onReadable();
    }

    ~Connection() override
    {
        // Decrements only if closed() has not, so a connection the host deletes while it is still
        // open keeps m_open right.
        if (!m_closed) --m_host.m_open;
    }

  private:
    void onReadable()
    {
        if (m_answered) {
            // One request per connection: anything sent after it is drained and ignored.
            m_socket->readAll();
            return;
        }
        m_buffer += m_socket->readAll();
        if (m_headEnd < 0) {
            m_headEnd = m_buffer.indexOf("\r\n\r\n");
            if (m_headEnd < 0) {
                // Still no end of head: give up on a head over kMaxHead, otherwise wait for more
                // bytes.
                if (m_buffer.size() > kMaxHead) m_socket->abort();
                return;
            }
            parseHead(m_buffer.left(m_headEnd));
        }
        const qsizetype bodyStart = m_headEnd + 4;
        if (m_multipart) {
            // Feeds only the bytes still due under Content-Length. With a length of 10 and 6 bytes
            // in, 6 are fed. When 8 more arrive, 4 are fed and the rest are ignored.
            const QByteArrayView bytes = QByteArrayView(m_buffer).sliced(bodyStart).first(
                qMin<qint64>(m_buffer.size() - bodyStart, m_contentLength - m_request.bodyLength));
            m_multipart->feed(bytes, m_request.parts);
            m_request.bodyLength += bytes.size();
            // Drops the fed bytes so the buffer never holds more than the head and one read.
            m_buffer.truncate(bodyStart);
            if (m_request.bodyLength < m_contentLength) return;
            m_request.multipartClosed = m_multipart->closed();
        } else {
            // Waits for the whole declared body. Bytes beyond it are not kept.
            if (m_buffer.size() - bodyStart < m_contentLength) return;
            m_request.body = m_buffer.mid(bodyStart, m_contentLength);
            m_request.bodyLength = m_request.body.size();
        }
        m_answered = true;
        m_index = int(m_host.m_requests.size());
        m_host.m_requests.append(m_request);
        // Emitted before the reply is looked up, so a slot handling this signal directly can still
        // change the script for this very request.
        emit m_host.requestReceived(m_index);
        answer(m_host.replyFor(m_request));
    }

    void closed()
    {
        if (m_closed) return;
        m_closed = true;
        --m_host.m_open;
        // Deferred because this runs inside the socket's own signal, and deleting now would
        // destroy the socket during that emission.
        deleteLater();
    }

    void parseHead(const QByteArray &head)
    {
        // Splits on '\n' and trims each line, so lines ending in CRLF or bare LF both parse. "GET
        // /a%20b?x=1 HTTP/1.1" gives method GET, path "/a b" and raw query "x=1".
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        m_request.method = start.value(0);
        const QByteArray target = start.value(1);
        const qsizetype question = target.indexOf('?');
        m_request.path = QUrl::fromPercentEncoding(question < 0 ? target : target.left(question));
        if (question >= 0) m_request.rawQuery = target.mid(question + 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            // Skips lines with no colon or with an empty name.
            if (colon <= 0) continue;
            m_request.headers.append(
                {line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
        }
        const QByteArray contentType = m_request.header("content-type");
        if (contentType.startsWith("multipart/")) {
            m_multipart = std::make_unique<MultipartStream>(
                MultipartStream::headerParameters(contentType)["boundary"]);
            // A negative or unreadable length becomes 0.
            m_contentLength = qMax<qint64>(0, m_request.header("content-length").toLongLong());
        } else {
            m_contentLength =
                qBound<qint64>(0, m_request.header("content-length").toLongLong(), kMaxBody);
        }
    }

    void answer(const WebReply &reply)
    {
        // The connection stays open and is never counted as answered; it ends only when the client
        // closes.
        if (reply.neverReply) return;
        // The reply is copied into the lambda because the argument is a temporary. The timer is
        // bound to this Connection, so it never fires after the Connection is gone.
        QTimer::singleShot(reply.delayMs, this, [this, reply] {
            if (reply.closeBeforeAnswer) {
                // No bytes are written and answered() is not called, so answeredCount() leaves
                // this request out.
                m_socket->disconnectFromHost();
                return;
            }
            const QByteArray framing =
                reply.trickleMs > 0 ? QByteArray("Transfer-Encoding: chunked")
                                    : "Content-Length: " + QByteArray::number(reply.body.size());
            QByteArray bytes =
                (reply.statusLine.isEmpty() ? "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                                                  reasonPhrase(reply.status)
                                            : reply.statusLine) +
                "\r\nContent-Type: " + reply.contentType + "\r\n" + framing +
                "\r\nConnection: close\r\n";
            for (const auto &[name, value] : reply.headers) {
                bytes += name + ": " + value + "\r\n";
            }
            bytes += "\r\n";
            // Trickle takes priority over closeMidAnswer and pieceMs. Only the head is written,
            // then chunks of one "x" follow with no final chunk, so the body never ends. The
            // request counts as answered once the head is written.
            if (reply.trickleMs > 0) {
                auto *trickle = new QTimer(this);
                connect(trickle, &QTimer::timeout, this, [this] { m_socket->write("1\r\nx\r\n"); });
                trickle->start(reply.trickleMs);
            } else if (reply.closeMidAnswer) {
                // With a 5-byte body only 2 body bytes go out. The request is not counted as
                // answered.
                m_socket->write(bytes + reply.body.left(reply.body.size() / 2));
                m_socket->disconnectFromHost();
                return;
            } else if (reply.pieceMs > 0) {
                writeInPieces(bytes + reply.body, reply.pieceMs);
                return;
            } else {
                bytes += reply.body;
            }
            m_socket->write(bytes);
            answered();
        });
    }

    // A few bytes now, the rest later.
    void writeInPieces(QByteArray left, int intervalMs)
    {
        // A 20-byte answer goes out as 8, 8 and 4 bytes, one piece per interval. answered() runs
        // only after the last piece.
        m_socket->write(left.left(8));
        left.remove(0, 8);
        if (left.isEmpty()) {
            answered();
            return;
        }
        QTimer::singleShot(intervalMs, this,
                           [this, left, intervalMs] { writeInPieces(left, intervalMs); });
    }

    void answered()
    {
        ++m_host.m_answered;
        emit m_host.requestAnswered(m_index);
    }

    FakeWebHost &m_host;
    QTcpSocket *m_socket;
    QByteArray m_buffer;
    qsizetype m_headEnd = -1;
    qint64 m_contentLength = 0;
    std::unique_ptr<MultipartStream> m_multipart;
    WebRequest m_request;
    int m_index = -1;
    bool m_answered = false;
    bool m_closed = false;
};

FakeWebHost::FakeWebHost(Security security, QObject *parent) : QObject(parent), m_security(security)
{
    // A QSslServer emits pendingConnectionAvailable only after the handshake, so a Connection
    // always sees a decrypted stream.
    if (security == Security::tls) {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(TestCertificates::instance().serverConfiguration());
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &FakeWebHost::onConnection);
    // Port 0 lets the system pick a free port. A failure to listen is not raised here;
    // isListening() reports it.
    m_server->listen(QHostAddress::LocalHost, 0);
}

FakeWebHost::~FakeWebHost()
{
    // Connections go before the counts they keep.
    const QObjectList connections = children();
    // The list is copied first because each deletion changes children().
    for (QObject *connection : connections)
        delete connection;
}

bool FakeWebHost::isListening() const
{
    // In TLS mode the host also counts as not listening when the test certificates failed to load.
    return m_server->isListening() &&
           (m_security == Security::plain || TestCertificates::instance().ok());
}

quint16 FakeWebHost::port() const
{
    return m_server->serverPort();
}

QString FakeWebHost::hostSetting() const
{
    const QString authority = QStringLiteral("127.0.0.1:%1").arg(port());
    return m_security == Security::tls ? authority : QStringLiteral("http://") + authority;
}

QString FakeWebHost::url(QAnyStringView path) const
{
    return (m_security == Security::tls ? QStringLiteral("https://") : QStringLiteral("http://")) +
           QStringLiteral("127.0.0.1:%1").arg(port()) + path.toString();
}

void FakeWebHost::setReply(const QByteArray &method, QAnyStringView path, WebReply reply)
{
    // A later script for the same method and path replaces the earlier one. Matching uses the
    // decoded path without the query.
    m_replies[method + ' ' + path.toString().toUtf8()] = std::move(reply);
}

WebRequest FakeWebHost::lastRequest() const
{
    // Gives an empty request when none has arrived.
    return m_requests.isEmpty() ? WebRequest{} : m_requests.last();
}

bool FakeWebHost::waitForRequestCount(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (requestCount() < count && !deadline.hasExpired()) {
        // Waits at most 20 ms per round so the deadline is checked regularly.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return requestCount() >= count;
}

bool FakeWebHost::waitUntilIdle(int timeoutMs)
{
    // Idle means every connection has closed, whether answered, given up or aborted.
    return runUntilSettled([this] { return m_open == 0; }, timeoutMs);
}

void FakeWebHost::onConnection()
{
    // Takes every connection waiting at each signal, not just one.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        new Connection(*this, socket);
    }
}

WebReply FakeWebHost::replyFor(const WebRequest &request) const
{
    const auto found = m_replies.find(request.method + ' ' + request.path.toUtf8());
    // Returns a copy of the script, so later setReply() calls do not change a reply that has
    // already been scheduled.
    if (found != m_replies.end()) return found->second;
    return WebReply::json({{"error", "introuvable"}}, 404);
}

} // namespace vp::test
