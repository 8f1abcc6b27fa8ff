#pragma once

// A player on 127.0.0.1 for tests: HTTP/1.1 over QTcpServer, every route of the player interface
// with plausible default answers and state (door plate, visitor queue, kiosk settings), every
// request recorded, multipart uploads parsed as a stream (a SHA-256 per part, file bytes never
// kept), and each route scriptable: status, raw body, delay, no reply, connection closed in the
// middle of the reply, request body left unread or read slowly.
//
//     vp::test::FakePlayer player;
//     player.setReply("POST", "/door", FakeReply::json({{"message", "Salle fermée"}}, 409));
//     co_await api.door(player.host(), player.port(), request);
//     EXPECT_EQ(player.lastRequest().body, R"({"state":"busy"})");

#include "support/multipart_stream.h"
#include "utils/json_fields.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vp::test {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct FakeRequest
{
    QByteArray method;
    QString path;  // without the query, percent-decoded
    QString query; // raw text after "?", empty when there is none
    bool hasQuery = false;
    HeaderList headers; // names lower-cased, in arrival order
    qint64 contentLength = 0;
    qint64 bodyBytesReceived = 0;
    bool bodyComplete = false;
    // Body of a request that is not multipart, kept up to 1 MiB, and its JSON when it parses.
    QByteArray body;
    std::optional<Json> json;
    bool multipart = false;
    bool multipartClosed = false; // the closing delimiter was seen
    QList<FakePart> parts;

    QByteArray header(const QByteArray &lowerCaseName) const;
};

// How the player answers one route.
struct FakeReply
{
    int status = 200;
    QByteArray body = R"({"status":"ok"})";
    QByteArray contentType = "application/json; charset=utf-8";
    HeaderList headers = {}; // extra reply headers, e.g. Location
    // How the end of the body is told: Content-Length, chunks, or closing the connection.
    enum class Framing { contentLength, chunked, close };
    Framing framing = Framing::contentLength;
    int delayMs = 0; // wait after the request body before answering
    bool neverReply = false;
    bool closeMidReply = false;    // send the headers and half the body, then close
    bool stopReadingBody = false;  // read the headers, then never read the socket again
    qint64 readBytesPerSecond = 0; // read the body at this pace (0: as fast as it comes)
    // Answer as soon as the headers are in, without reading the body, then close: a player that
    // refuses an upload. The unread body makes the close a reset, and the client's next write
    // fails.
    bool answerBeforeBody = false;

    static FakeReply json(const Json &body, int status = 200);
    static FakeReply raw(QByteArray body, int status = 200);
};

class FakePlayer : public QObject
{
    Q_OBJECT

  public:
    explicit FakePlayer(QObject *parent = nullptr);
    ~FakePlayer() override;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_server.serverPort(); }

    // A scripted reply replaces the route's own behaviour until it is cleared.
    void setReply(const QByteArray &method, const QString &path, FakeReply reply);
    void clearReply(const QByteArray &method, const QString &path);
    void clearReplies();

    // State the default routes serve and change.
    Json info() const;
    void setInfo(Json info); // the /info object, without the kiosk parts
    Json door() const { return m_door; }
    void setDoor(Json door) { m_door = std::move(door); }
    Json queueState() const;
    // Adds a waiting ticket to queue `letter` and returns its number.
    int addTicket(const QString &letter);
    std::optional<Json> legalAlerts() const { return m_legalAlerts; }
    void setLegalAlerts(std::optional<Json> alerts) { m_legalAlerts = std::move(alerts); }
    std::optional<Json> legalMail() const { return m_legalMail; }
    void setLegalMail(std::optional<Json> mail) { m_legalMail = std::move(mail); }

    // Requests in arrival order; a request is recorded as soon as its headers are in.
    QList<FakeRequest> requests() const;
    int requestCount() const { return static_cast<int>(m_requests.size()); }
    FakeRequest lastRequest() const;
    // Runs the event loop until `count` requests have arrived or the time is up.
    bool waitForRequestCount(int count, int timeoutMs = 5000);
    // Runs the event loop until the last request's body is complete or the time is up.
    bool waitForLastBody(int timeoutMs = 5000);
    void clearRequests() { m_requests.clear(); }

    // Replies written so far (a request left without one has none).
    int answeredCount() const { return m_answered; }
    // Runs the event loop until `count` replies are written or the time is up.
    bool waitForAnswerCount(int count, int timeoutMs = 5000);

    int connectionCount() const { return m_connectionCount; }
    // Connections still open: a client that went away has closed its own.
    int openConnectionCount() const { return m_open; }
    // Runs the event loop until no request is pending: every connection is closed, so every
    // answer was read by its client (which closes after reading) or given up. Then runs what
    // the clients queued on reading them, so a check made after it sees every answer handled.
    // False when the time is up.
    bool waitUntilIdle(int timeoutMs = 5000);
    // Drops every open connection at once (a player switched off mid-exchange).
    void closeAllConnections();

  signals:
    void requestStarted(int index);
    void requestFinished(int index);
    // The reply to requests()[index] is written.
    void requestAnswered(int index);

  private:
    class Connection;
    friend class Connection;

    FakeRequest &newRequest();
    FakeRequest &request(int index) { return *m_requests[static_cast<size_t>(index)]; }
    std::optional<FakeReply> scripted(const FakeRequest &request) const;
    FakeReply answer(const FakeRequest &request);
    FakeReply answerCommand(const Json &body);
    FakeReply answerDoor(const FakeRequest &request);
    FakeReply answerQueue(const FakeRequest &request);
    FakeReply answerLegalMail(const Json &body);

    QTcpServer m_server;
    std::vector<std::unique_ptr<FakeRequest>> m_requests;
    std::map<QByteArray, FakeReply> m_scripts; // "METHOD /path"
    std::vector<QPointer<QObject>> m_connections;
    int m_connectionCount = 0;
    int m_open = 0;
    int m_answered = 0;

    Json m_info;
    Json m_door;
    Json m_queueConfig;
    Json m_tickets = Json::array();
    Json m_history = Json::array();
    std::map<std::string, int> m_lastNumber;
    std::optional<Json> m_legalAlerts;
    std::optional<Json> m_legalMail;
};

} // namespace vp::test
