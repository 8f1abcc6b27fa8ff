/*
 * Runs a loopback HTTP/1.1 server that records each request and answers it, either with a reply a
 * test scripted or from default routes that read and change the player's JSON state. Each accepted
 * socket gets a Connection, which moves through three states: it reads the request head, then the
 * body, then waits while the reply is sent. Parsing the head adds a FakeRequest to the player and
 * looks up any scripted reply, because some scripted options change how the body is read. When the
 * body is complete, the reply is chosen and sent after its delay. The connection then goes back to
 * reading heads for the next keep-alive request. Connections refer to their request by its index
 * in the player's list, and they keep the player's open and answered counters up to date.
 */
#include "support/fake_player.h"

#include "support/run_queued_events.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include <poll.h>

namespace vp::test {

namespace {

// Limit on a request head: readHeaders reads at most this much per call and aborts the connection
// once the pending bytes pass it without a blank line.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
// A chunk of a non-multipart body is kept only if the kept total stays within this after it; a
// chunk that would cross the limit is skipped whole.
constexpr qsizetype kMaxKeptBody = 1024 * 1024;
// Small socket buffer so that a body left unread really stops the sender.
constexpr qint64 kSocketReadBuffer = 64 * 1024;
// Interval of m_throttle, which reruns readSome, both for paced body reads and for noticing a
// client that left while its body goes unread.
constexpr int kThrottleTickMs = 20;

// Gives the text of the status line; any code not listed gets the generic phrase "Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

// Linear search where the first match wins on repeated headers; names are stored lower-case, so
// the argument must be too. A missing header returns an empty array, the same as an empty value.
QByteArray FakeRequest::header(const QByteArray &lowerCaseName) const
{
    for (const auto &[name, value] : headers) {
        if (name == lowerCaseName) return value;
    }
    return {};
}

// Compact dump() text; the JSON content type and Content-Length framing stay at their defaults.
FakeReply FakeReply::json(const Json &body, int status)
{
    FakeReply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(body.dump());
    return reply;
}

// Body sent as given; the content type is still the JSON default unless the caller changes it.
FakeReply FakeReply::raw(QByteArray body, int status)
{
    FakeReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// One client connection: reads requests one after the other (keep-alive) and answers each.
class FakePlayer::Connection : public QObject
{
  public:
    // The socket is reparented to the connection so it dies with it. m_open goes up here and comes
    // down exactly once, in closed() or, if that never ran, in the destructor. The throttle reuses
    // readSome as its tick.
    Connection(FakePlayer *player, QTcpSocket *socket)
        : QObject(player), m_player(player), m_socket(socket)
    {
        socket->setParent(this);
        socket->setReadBufferSize(kSocketReadBuffer);
        ++m_player->m_open;
        connect(socket, &QTcpSocket::readyRead, this, &Connection::readSome);
        connect(socket, &QTcpSocket::disconnected, this, &Connection::closed);
        m_throttle.setInterval(kThrottleTickMs);
        connect(&m_throttle, &QTimer::timeout, this, &Connection::readSome);
    }

    // Covers a connection the player deletes before it closed, so the open count still balances.
    ~Connection() override
    {
        if (!m_closed) --m_player->m_open;
    }

    // Abort discards unsent data; closed() is guarded by m_closed, so a disconnected signal caused
    // by the abort is not counted twice.
    void drop()
    {
        m_socket->abort();
        closed();
    }

  private:
    // Headers: collecting a request head; Body: reading contentLength bytes; Answering: no input
    // is read until the reply is out.
    enum class State { Headers, Body, Answering };

    // deleteLater rather than delete, since this often runs from the socket's own disconnected
    // signal.
    void closed()
    {
        if (m_closed) return;
        m_closed = true;
        --m_player->m_open;
        deleteLater();
    }

    // Whether the client closed or reset the connection, however much of it is still unread.
    bool clientWent() const
    {
        // Zero timeout, so the check never blocks; data merely waiting to be read does not count,
        // only a hang-up, half-close or error.
        pollfd entry{int(m_socket->socketDescriptor()), POLLRDHUP, 0};
        return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }

    // Keeps parsing while each step says more can be done now; a false return leaves the rest to
    // the next readyRead or throttle tick.
    void readSome()
    {
        while (m_socket->state() == QAbstractSocket::ConnectedState) {
            if (m_state == State::Headers) {
                if (!readHeaders()) return;
            } else if (m_state == State::Body) {
                if (!readBody()) return;
            } else {
                return; // the next request waits until this one is answered
            }
        }
    }

    // Returns true when readSome should go on with the next step.
    bool readHeaders()
    {
        m_pending.append(m_socket->read(kMaxHeaderBytes));
        const qsizetype end = m_pending.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_pending.size() > kMaxHeaderBytes) m_socket->abort();
            // Without a full head, go on only if more bytes are already buffered; otherwise wait
            // for readyRead.
            return m_socket->bytesAvailable() > 0;
        }
        const QByteArray head = m_pending.left(end);
        // The +4 also drops the blank line that ends the head.
        m_pending.remove(0, end + 4);

        // The request is recorded before its body arrives; m_index is its position, which later
        // steps use through request(m_index).
        FakeRequest &request = m_player->newRequest();
        m_index = m_player->requestCount() - 1;
        const QList<QByteArray> lines = head.split('\n');
        // "GET /a%20b?x=%41 HTTP/1.1" gives method GET, path "/a b", hasQuery true and query
        // "x=%41", left undecoded; missing pieces become empty through value().
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        const QByteArray target = start.value(1);
        const qsizetype question = target.indexOf('?');
        request.path = QUrl::fromPercentEncoding(question < 0 ? target : target.left(question));
        request.hasQuery = question >= 0;
        if (request.hasQuery) request.query = QString::fromUtf8(target.mid(question + 1));
        // Lines were split on '\n', so trimming removes the trailing '\r'; a line without a colon
        // is skipped.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0) continue;
            request.headers.append(
                {lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed()});
        }
        // A missing or non-numeric Content-Length reads as 0, so the body counts as complete at
        // once.
        request.contentLength = request.header("content-length").toLongLong();
        const QByteArray contentType = request.header("content-type");
        if (contentType.startsWith("multipart/")) {
            request.multipart = true;
            // The boundary parameter goes to a stream parser that is fed as the body arrives.
            m_multipart = std::make_unique<MultipartStream>(
                MultipartStream::headerParameters(contentType)["boundary"]);
        } else {
            // Reset so a multipart parser from an earlier request on this keep-alive connection
            // never sees this body.
            m_multipart.reset();
        }
        // The script is looked up now for its header-time options (answer early, stop reading,
        // pace); without one, a default FakeReply turns them all off, and the route's answer is
        // worked out once the body is in.
        m_reply = m_player->scripted(request).value_or(FakeReply{});
        m_scripted = m_player->scripted(request).has_value();
        emit m_player->requestStarted(m_index);

        m_state = State::Body;
        // Bytes already read are thrown away and the state becomes Answering, so nothing more is
        // read; the reply goes out after delayMs, and the QPointer check skips it if the
        // connection is gone.
        if (m_reply.answerBeforeBody) {
            m_pending.clear();
            m_state = State::Answering;
            QPointer<Connection> self(this);
            QTimer::singleShot(m_reply.delayMs, this, [self] {
                if (self) self->sendReply();
            });
            return false;
        }
        // Nothing more is read; each tick runs readBody, which only checks whether the client
        // left.
        if (m_reply.stopReadingBody) {
            m_pending.clear();
            // Qt no longer sees the client go once nothing is read: the ticks look for it.
            m_throttle.start();
            return false;
        }
        // The pace counter and clock restart for each request.
        if (m_reply.readBytesPerSecond > 0) {
            m_pacedBytes = 0;
            m_paceClock.start();
            m_throttle.start();
        }
        // Bytes already read past the headers belong to the body.
        const QByteArray early = std::exchange(m_pending, {});
        // These bytes may also hold the start of a pipelined request; consumeBody puts any surplus
        // back into m_pending.
        consumeBody(early);
        return true;
    }

    // Returns true when readSome should go on.
    bool readBody()
    {
        if (m_reply.stopReadingBody) {
            if (clientWent()) drop();
            return false;
        }
        FakeRequest &request = m_player->request(m_index);
        qint64 wanted = request.contentLength - request.bodyBytesReceived;
        if (m_reply.readBytesPerSecond > 0) {
            // Whatever the timer's accuracy, the pace over the whole body is the scripted one.
            const qint64 allowed = m_reply.readBytesPerSecond * m_paceClock.elapsed() / 1000;
            wanted = std::min(wanted, allowed - m_pacedBytes);
            if (wanted <= 0) return false;
        }
        if (wanted > 0) {
            // Reads are capped at 256 KiB; an empty read means nothing is buffered yet.
            const QByteArray chunk = m_socket->read(std::min<qint64>(wanted, 256 * 1024));
            if (chunk.isEmpty()) return false;
            m_pacedBytes += chunk.size();
            consumeBody(chunk);
            // While still in Body, an unpaced read goes on at once but a paced one waits for the
            // next tick; once the body is done, the loop moves on and stops in Answering.
            return m_state == State::Body ? m_reply.readBytesPerSecond == 0 : true;
        }
        // Only reached when nothing is owed, as with Content-Length 0; the empty call finishes the
        // request.
        consumeBody({});
        return true;
    }

    // Takes only the bytes this request still owes; anything past them belongs to the next
    // request.
    void consumeBody(QByteArrayView chunk)
    {
        FakeRequest &request = m_player->request(m_index);
        const qint64 needed = request.contentLength - request.bodyBytesReceived;
        QByteArrayView body = chunk.first(std::min<qint64>(needed, chunk.size()));
        if (body.size() < chunk.size()) m_pending = chunk.sliced(body.size()).toByteArray();
        request.bodyBytesReceived += body.size();
        if (m_multipart) {
            // Multipart bytes go only to the stream parser, which fills the parts and tracks
            // whether the closing delimiter was seen.
            m_multipart->feed(body, request.parts);
            request.multipartClosed = m_multipart->closed();
        } else if (request.body.size() + body.size() <= kMaxKeptBody) {
            request.body.append(body);
        }
        // Body not yet complete: wait for more bytes.
        if (request.bodyBytesReceived < request.contentLength) return;

        m_throttle.stop();
        request.bodyComplete = true;
        if (!request.multipart && request.header("content-type").startsWith("application/json")) {
            request.json = json::parse(request.body);
        }
        m_state = State::Answering;
        emit m_player->requestFinished(m_index);
        // An unscripted reply is worked out only now, so the route sees the parsed JSON and parts
        // and can change the player's state.
        if (!m_scripted) m_reply = m_player->answer(request);
        // With no reply, the connection stays in Answering and never reads another request.
        if (m_reply.neverReply) return;
        QPointer<Connection> self(this);
        QTimer::singleShot(m_reply.delayMs, this, [self] {
            if (self) self->sendReply();
        });
    }

    void sendReply()
    {
        using Framing = FakeReply::Framing;
        // Example: status 409 gives "HTTP/1.1 409 Conflict\r\n".
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_reply.status) + ' ' +
                          reasonPhrase(m_reply.status) + "\r\n";
        // Content-Type is only sent with a non-empty body.
        if (!m_reply.body.isEmpty() && !m_reply.contentType.isEmpty()) {
            head += "Content-Type: " + m_reply.contentType + "\r\n";
        }
        QByteArray body = m_reply.body;
        if (m_reply.framing == Framing::contentLength) {
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        } else if (m_reply.framing == Framing::chunked) {
            head += "Transfer-Encoding: chunked\r\n";
            QByteArray chunks;
            // Uneven pieces, so that a reader which assumes one chunk is caught.
            for (qsizetype at = 0, piece = 1; at < body.size(); at += piece, piece *= 3) {
                const QByteArray part = body.mid(at, piece);
                chunks += QByteArray::number(part.size(), 16) + ";ext=1\r\n" + part + "\r\n";
            }
            body = chunks + "0\r\nX-Trailer: 1\r\n\r\n";
        } else {
            // Close framing sends no length: the end of the connection ends the body.
            head += "Connection: close\r\n";
        }
        // An early answer always closes, since the unread body is left behind; with close framing
        // this header is written twice.
        if (m_reply.answerBeforeBody) head += "Connection: close\r\n";
        for (const auto &[name, value] : m_reply.headers)
            head += name + ": " + value + "\r\n";
        head += "\r\n";
        m_socket->write(head);
        // Counted as soon as the head is written, before the body.
        ++m_player->m_answered;
        emit m_player->requestAnswered(m_index);
        // Example: a 10-byte body sends 5 bytes, flushes them, then closes.
        if (m_reply.closeMidReply) {
            m_socket->write(body.left(body.size() / 2));
            m_socket->flush();
            m_socket->disconnectFromHost();
            return;
        }
        m_socket->write(body);
        if (m_reply.framing == Framing::close || m_reply.answerBeforeBody) {
            m_socket->disconnectFromHost();
            return;
        }
        // Back to Headers for keep-alive; readSome is queued because a pipelined request may
        // already sit in m_pending or in the socket buffer without a new readyRead.
        m_state = State::Headers;
        // A pipelined request may already wait in the buffer.
        QPointer<Connection> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->readSome();
        });
    }

    FakePlayer *m_player;
    QTcpSocket *m_socket;
    QTimer m_throttle;
    QElapsedTimer m_paceClock;
    // Bytes read under pacing since m_paceClock started, compared with what the pace allows.
    qint64 m_pacedBytes = 0;
    State m_state = State::Headers;
    // Bytes read from the socket but not yet used by the current step.
    QByteArray m_pending;
    int m_index = -1;
    FakeReply m_reply;
    // Whether m_reply came from a script; if not, it is replaced by the route's answer once the
    // body is complete.
    bool m_scripted = false;
    bool m_closed = false;
    std::unique_ptr<MultipartStream> m_multipart;
};

// Default state: a 1920×1080 player, a door plate, and queues A and B with two desks. It listens
// on loopback port 0, so the system picks a free port, which port() reads back. Every pending
// socket becomes a Connection, tracked by QPointer so that deleted ones read as null.
FakePlayer::FakePlayer(QObject *parent) : QObject(parent)
{
    m_info = Json{{"id", "fake-player-1"},
                  {"width", 1920},
                  {"height", 1080},
                  {"appVersion", "1.0.0"},
                  {"orientationMode", "auto"},
                  {"faceCount", 1},
                  {"screenType", "landscape"},
                  {"shortId", "FAKE1"}};
    m_door = Json{{"state", "available"},
                  {"name", "Salle Lumière"},
                  {"label", "Disponible"},
                  {"busyLabel", "Occupé"},
                  {"awayLabel", "Absent"}};
    m_queueConfig =
        Json{{"queues", Json::array({Json{{"letter", "A"}, {"name", "Accueil"}},
                                     Json{{"letter", "B"}, {"name", "Retraits"}}})},
             {"desks", Json::array({Json{{"name", "Guichet 1"}}, Json{{"name", "Guichet 2"}}})}};
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connectionCount;
            m_connections.emplace_back(new Connection(this, socket));
        }
    });
    m_server.listen(QHostAddress::LocalHost, 0);
}

// A connection that is already deleted reads as null here, and deleting null does nothing.
FakePlayer::~FakePlayer()
{
    // Connections go before the state they record into.
    for (const auto &connection : m_connections)
        delete connection.data();
}

// Key like "POST /door"; a second call for the same route replaces the script. Matching uses the
// decoded path without its query.
void FakePlayer::setReply(const QByteArray &method, const QString &path, FakeReply reply)
{
    m_scripts[method + ' ' + path.toUtf8()] = std::move(reply);
}

void FakePlayer::clearReply(const QByteArray &method, const QString &path)
{
    m_scripts.erase(method + ' ' + path.toUtf8());
}

void FakePlayer::clearReplies()
{
    m_scripts.clear();
}

// Returns a copy, so the stored script is unchanged by what a connection does with it.
std::optional<FakeReply> FakePlayer::scripted(const FakeRequest &request) const
{
    const auto it = m_scripts.find(request.method + ' ' + request.path.toUtf8());
    if (it == m_scripts.end()) return std::nullopt;
    return it->second;
}

// The kiosk settings are added to the copy only when set, so m_info itself never holds them.
Json FakePlayer::info() const
{
    Json info = m_info;
    if (m_legalAlerts) info["legalAlerts"] = *m_legalAlerts;
    if (m_legalMail) info["legalMail"] = *m_legalMail;
    return info;
}

void FakePlayer::setInfo(Json info)
{
    m_info = std::move(info);
}

// For each configured letter, counts its waiting tickets and takes its last number, 0 if none.
// Example: A1 waiting and A2 called give waiting A = 1 and last A = 2.
Json FakePlayer::queueState() const
{
    Json waiting = Json::object();
    Json last = Json::object();
    for (const Json &queue : m_queueConfig["queues"]) {
        const std::string letter = queue["letter"].get<std::string>();
        waiting[letter] = std::count_if(m_tickets.begin(), m_tickets.end(), [&](const Json &t) {
            return t["queue"] == letter && t["status"] == "waiting";
        });
        const auto it = m_lastNumber.find(letter);
        last[letter] = it == m_lastNumber.end() ? 0 : it->second;
    }
    return Json{{"config", m_queueConfig},
                {"tickets", m_tickets},
                {"waiting", waiting},
                {"last", last},
                {"history", m_history}};
}

// Numbers count up from 1 for each letter, sharing the counter that a "next" on an empty queue
// advances; createdMs is a fixed base plus the number, so creation order follows the numbers.
int FakePlayer::addTicket(const QString &letter)
{
    const std::string key = letter.toStdString();
    const int number = ++m_lastNumber[key];
    m_tickets.push_back(Json{{"queue", key},
                             {"number", number},
                             {"status", "waiting"},
                             {"label", key + std::to_string(number)},
                             {"name", ""},
                             {"service", ""},
                             {"createdMs", 1700000000000LL + number}});
    return number;
}

// Copies, so later progress on a connection does not show in the result.
QList<FakeRequest> FakePlayer::requests() const
{
    QList<FakeRequest> result;
    for (const auto &request : m_requests)
        result.append(*request);
    return result;
}

FakeRequest FakePlayer::lastRequest() const
{
    return m_requests.empty() ? FakeRequest{} : *m_requests.back();
}

// Handles events in slices of up to 10 ms; the final check means a count reached right at the
// deadline still returns true.
bool FakePlayer::waitForRequestCount(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (requestCount() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return requestCount() >= count;
}

bool FakePlayer::waitForLastBody(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    const auto done = [this] { return !m_requests.empty() && m_requests.back()->bodyComplete; };
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

bool FakePlayer::waitForAnswerCount(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_answered < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return m_answered >= count;
}

// The condition reads m_open, the count each Connection keeps up to date as it opens and closes.
bool FakePlayer::waitUntilIdle(int timeoutMs)
{
    return runUntilSettled([this] { return m_open == 0; }, timeoutMs);
}

// Only still-live connections are dropped; each aborts its socket and schedules its own deletion.
void FakePlayer::closeAllConnections()
{
    for (const auto &connection : m_connections) {
        if (connection) static_cast<Connection *>(connection.data())->drop();
    }
}

// Each request sits behind its own pointer, so references held by connections stay valid when the
// vector grows.
FakeRequest &FakePlayer::newRequest()
{
    m_requests.push_back(std::make_unique<FakeRequest>());
    return *m_requests.back();
}

// A missing body JSON becomes an empty object, so value() lookups fall back to their defaults.
// route() needs an exact method and path, while /door and /queue take any method.
FakeReply FakePlayer::answer(const FakeRequest &request)
{
    const Json body = request.json.value_or(Json::object());
    const auto route = [&](const char *method, const char *path) {
        return request.method == method && request.path == QLatin1String(path);
    };
    if (route("GET", "/info")) return FakeReply::json(info());
    if (route("POST", "/command")) return answerCommand(body);
    // An upload must be a finished multipart form whose first part is named manifest. Its string
    // version and name are copied into the /info state.
    if (route("POST", "/playlist")) {
        if (!request.multipartClosed || request.parts.isEmpty() ||
            request.parts.first().name != QLatin1String("manifest")) {
            return FakeReply::json({{"message", "Formulaire incomplet."}}, 400);
        }
        if (auto manifest = json::parse(request.parts.first().content);
            manifest && manifest->is_object()) {
            if (auto v = manifest->find("version"); v != manifest->end() && v->is_string()) {
                m_info["currentPlaylistVersion"] = *v;
            }
            if (auto n = manifest->find("name"); n != manifest->end() && n->is_string()) {
                m_info["currentPlaylistName"] = *n;
            }
            return FakeReply::json({{"status", "ok"}});
        }
        return FakeReply::json({{"message", "Manifeste illisible."}}, 400);
    }
    if (request.path == QLatin1String("/door")) return answerDoor(request);
    if (request.path == QLatin1String("/queue")) return answerQueue(request);
    // Stored as sent, with the last-result fields reset to null.
    if (route("POST", "/legal/alert-settings")) {
        Json alerts = body;
        alerts["lastResult"] = nullptr;
        alerts["lastOkAt"] = nullptr;
        m_legalAlerts = alerts;
        return FakeReply::json({{"legalAlerts", alerts}});
    }
    if (route("POST", "/legal/mail-settings")) return answerLegalMail(body);
    // A test mail needs mail settings marked configured.
    if (route("POST", "/legal/mail-test")) {
        if (!m_legalMail || !m_legalMail->value("configured", false)) {
            return FakeReply::json({{"message", "Aucun serveur d'envoi configuré."}}, 400);
        }
        return FakeReply::json({{"status", "ok"}});
    }
    // Any other route: 404 naming the method and path.
    return FakeReply::json({{"message", "Route inconnue : " + request.method.toStdString() + ' ' +
                                            request.path.toStdString()}},
                           404);
}

// Only the orientation and screen type change state; play, pause, reboot_app and clear are
// accepted with no effect; any other action, or none, gets 400.
FakeReply FakePlayer::answerCommand(const Json &body)
{
    const std::string action = body.value("action", "");
    if (action == "set_orientation") {
        m_info["orientationMode"] = body.value("orientation", "auto");
    } else if (action == "set_screen_type") {
        m_info["screenType"] = body.value("screenType", "");
    } else if (action != "play" && action != "pause" && action != "reboot_app" &&
               action != "clear") {
        return FakeReply::json({{"message", "Action inconnue."}}, 400);
    }
    return FakeReply::json({{"status", "ok"}});
}

// Methods other than POST only return the door. A POST must name one of five states; minutes is
// copied when given and removed otherwise, so an earlier timed state does not linger.
FakeReply FakePlayer::answerDoor(const FakeRequest &request)
{
    if (request.method == "POST") {
        const Json body = request.json.value_or(Json::object());
        static const std::vector<std::string> states = {"available", "busy", "dnd", "away", "auto"};
        const std::string state = body.value("state", "");
        if (std::find(states.begin(), states.end(), state) == states.end()) {
            return FakeReply::json({{"message", "État inconnu."}}, 400);
        }
        m_door["state"] = state;
        if (body.contains("minutes")) {
            m_door["minutes"] = body["minutes"];
        } else {
            m_door.erase("minutes");
        }
    }
    return FakeReply::json({{"door", m_door}});
}

// A POST runs one action; every success, and every method other than POST, answers with the full
// queue state.
FakeReply FakePlayer::answerQueue(const FakeRequest &request)
{
    if (request.method == "POST") {
        const Json body = request.json.value_or(Json::object());
        const std::string action = body.value("action", "");
        const std::string queue = body.value("queue", "");
        const std::string desk = body.value("desk", "");
        const int number = body.value("number", 0);
        const auto find = [&](const std::string &letter, int n) -> Json * {
            for (Json &ticket : m_tickets) {
                if (ticket["queue"] == letter && ticket["number"] == n) return &ticket;
            }
            return nullptr;
        };
        // New calls go first in the history, with the desk named in the request.
        const auto called = [&](const std::string &letter, int n) {
            m_history.insert(m_history.begin(),
                             Json{{"queue", letter}, {"number", n}, {"desk", desk}});
        };
        const bool hasTickets =
            std::any_of(m_tickets.begin(), m_tickets.end(),
                        [&](const Json &ticket) { return ticket["queue"] == queue; });
        // Example: last 0 gives 1; last 999 gives 999 % 999 + 1 = 1.
        if (action == "next" && !hasTickets) {
            // A ticket roll: the desk calls the number after the last one called, 999 then 1.
            int &last = m_lastNumber[queue];
            last = last % 999 + 1;
            called(queue, last);
        } else if (action == "next") {
            // Takes the first waiting ticket of the queue in the order the tickets were added.
            Json *next = nullptr;
            for (Json &ticket : m_tickets) {
                if (ticket["queue"] == queue && ticket["status"] == "waiting") {
                    next = &ticket;
                    break;
                }
            }
            if (!next) return FakeReply::json({{"message", "Aucun ticket en attente."}}, 409);
            (*next)["status"] = "called";
            called(queue, (*next)["number"].get<int>());
        } else if (action == "recall") {
            // Recall changes nothing; it only needs at least one past call.
            if (m_history.empty())
                return FakeReply::json({{"message", "Aucun appel à répéter."}}, 409);
        } else if (action == "call") {
            Json *ticket = find(queue, number);
            if (!ticket) return FakeReply::json({{"message", "Ticket inconnu."}}, 409);
            (*ticket)["status"] = "called";
            called(queue, number);
        } else if (action == "done" || action == "absent") {
            Json *ticket = find(queue, number);
            if (!ticket) return FakeReply::json({{"message", "Ticket inconnu."}}, 409);
            (*ticket)["status"] = action;
        } else if (action == "reset") {
            Json kept = Json::array();
            for (const Json &ticket : m_tickets) {
                if (ticket["queue"] != queue) kept.push_back(ticket);
            }
            m_tickets = kept;
            m_lastNumber.erase(queue);
        } else {
            return FakeReply::json({{"message", "Action inconnue."}}, 400);
        }
    }
    return FakeReply::json(queueState());
}

// Clearing leaves only unconfigured flags. Otherwise a password counts as set if sent now or kept
// from before, only the listed keys are copied, so omitted fields drop out of the old settings,
// and the sending status resets.
FakeReply FakePlayer::answerLegalMail(const Json &body)
{
    Json mail;
    if (body.value("clear", false)) {
        mail = Json{{"configured", false}, {"hasPassword", false}};
    } else {
        const bool keptPassword = m_legalMail && m_legalMail->value("hasPassword", false);
        mail =
            Json{{"configured", true}, {"hasPassword", body.contains("password") || keptPassword}};
        for (const char *key :
             {"host", "port", "security", "fromAddress", "username", "fromName", "replyTo"}) {
            if (body.contains(key)) mail[key] = body[key];
        }
        mail["lastSuccessAt"] = nullptr;
        mail["pending"] = 0;
        mail["lastError"] = nullptr;
        mail["lastErrorAt"] = nullptr;
    }
    m_legalMail = mail;
    return FakeReply::json({{"legalMail", mail}});
}

} // namespace vp::test
