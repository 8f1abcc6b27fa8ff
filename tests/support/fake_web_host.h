#pragma once

// A web service on 127.0.0.1 for the tests of the clients of outside services: HTTP/1.1 over
// QTcpServer, or over TLS with a certificate of the test authority (TestCertificates). Replies
// are scripted per method and path; every complete request is recorded. A multipart body is read
// as a stream, so an upload of any size costs the host a few kilobytes. Each reply says
// "Connection: close" and the host waits for the client to close: a closed connection is an
// answer the client has read (or a request it gave up), which is what waitUntilIdle waits for.
//
//     vp::test::FakeWebHost host;
//     host.setReply("GET", "/geo/1.0/direct", WebReply::json(Json::array()));
//     keys.openWeatherMapHost = host.hostSetting();
//     ... run the client ...
//     EXPECT_EQ(host.lastRequest().queryValue("q"), "Rennes");

#include "support/multipart_stream.h"
#include "utils/json_fields.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <map>
#include <memory>

namespace vp::test {

struct WebRequest
{
    QByteArray method;
    QString path;                                 // percent-decoded, without the query
    QByteArray rawQuery;                          // as sent, after "?"
    QList<QPair<QByteArray, QByteArray>> headers; // names lower-cased, in arrival order
    QByteArray body; // empty for a multipart body, which is read as it comes
    qint64 bodyLength = 0;
    // A multipart/form-data body: its parts (files hashed, not kept) and whether it was closed.
    QList<FakePart> parts;
    bool multipartClosed = false;

    QByteArray header(const QByteArray &lowerCaseName) const;
    bool hasHeader(const QByteArray &lowerCaseName) const;
    // Query items decoded the way web services read them: "+" is a space, "%2B" a plus sign.
    QList<QPair<QString, QString>> queryItems() const;
    QString queryValue(QAnyStringView key) const;
};

struct WebReply
{
    int status = 200;
    QByteArray body = "{}";
    QByteArray contentType = "application/json; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers = {};
    int delayMs = 0;
    // Read the request and then say nothing (a service that stalls).
    bool neverReply = false;
    // Send the status and headers of a chunked body, then one byte every `trickleMs`, for ever:
    // a service that never goes silent long enough for a receive limit alone to end the wait.
    int trickleMs = 0;
    // Read the request, then close without a byte of answer.
    bool closeBeforeAnswer = false;
    // Send the head and half the body, then close.
    bool closeMidAnswer = false;
    // Send the whole answer a few bytes at a time, one piece every `pieceMs` (0: all at once).
    int pieceMs = 0;
    // Sent in place of "HTTP/1.1 <status> <reason>" when not empty.
    QByteArray statusLine = {};

    static WebReply json(const Json &body, int status = 200);
    static WebReply raw(QByteArray body, int status = 200,
                        QByteArray contentType = "application/octet-stream");
};

class FakeWebHost : public QObject
{
    Q_OBJECT

  public:
    enum class Security { plain, tls };

    explicit FakeWebHost(Security security = Security::plain, QObject *parent = nullptr);
    ~FakeWebHost() override;

    bool isListening() const;
    quint16 port() const;
    // The host setting that points a client here: "http://127.0.0.1:port" in plain mode,
    // "127.0.0.1:port" (https being the default) in TLS mode.
    QString hostSetting() const;
    // "http://127.0.0.1:port" or "https://127.0.0.1:port", followed by `path`.
    QString url(QAnyStringView path = {}) const;

    // A route without a script answers 404.
    void setReply(const QByteArray &method, QAnyStringView path, WebReply reply);

    const QList<WebRequest> &requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    WebRequest lastRequest() const;
    // Runs the event loop until `count` requests are in or the time is up.
    bool waitForRequestCount(int count, int timeoutMs = 5000);
    // Replies written so far (a request left without one, or whose client left, has none).
    int answeredCount() const { return m_answered; }
    // Connections a client still holds: one waiting for its answer, or reading it.
    int openConnectionCount() const { return m_open; }
    // Runs the event loop until no request is pending: every connection is closed, so every
    // answer was read by its client or given up. Then runs what the clients queued on reading
    // them, so a check made after it sees every answer handled. False when the time is up.
    bool waitUntilIdle(int timeoutMs = 5000);

  signals:
    // A whole request is in; `index` is its place in requests().
    void requestReceived(int index);
    // The reply to requests()[index] is written.
    void requestAnswered(int index);

  private:
    class Connection;
    friend class Connection;

    void onConnection();
    WebReply replyFor(const WebRequest &request) const;

    Security m_security;
    std::unique_ptr<QTcpServer> m_server;
    std::map<QByteArray, WebReply> m_replies; // "METHOD /path"
    QList<WebRequest> m_requests;
    int m_answered = 0;
    int m_open = 0;
};

} // namespace vp::test
