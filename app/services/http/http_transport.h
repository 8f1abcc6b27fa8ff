#pragma once

#include "services/http/cancel_token.h"
#include "utils/ip_address.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vp {

// Limits of one exchange. `connect` bounds the wait for the connection (TLS included); `send` the
// silence while the request goes out, until the peer has taken all of it (on Linux, until the
// system's send queue is empty: megabytes of it may wait there for a slow reader), so an upload
// that keeps moving is never cut however long it takes; `receive` the silence while waiting for
// the answer or reading it; `total`, when set, the whole exchange however steadily it moves.
// Every client of a web service takes the limits of its kind of exchange from the named values
// below.
struct HttpTimeLimits
{
    std::chrono::milliseconds connect{std::chrono::seconds(15)};
    std::chrono::milliseconds send{std::chrono::seconds(15)};
    std::chrono::milliseconds receive{std::chrono::seconds(30)};
    std::optional<std::chrono::milliseconds> total{};
    // `receive` also bounds the whole answer, however steadily it trickles in: from the moment
    // the peer has taken the request (or the answer's first byte, when the peer answers before
    // that) to its last byte. A peer sending a byte a second never lets the silence last.
    bool wholeAnswer = false;

    // Connect, send and receive all set to `limit` (tests shorten every limit this way).
    static constexpr HttpTimeLimits uniform(std::chrono::milliseconds limit)
    {
        return {limit, limit, limit};
    }

    // A search of a lookup service (places, stations, symbols, cities, weather).
    static constexpr HttpTimeLimits search() { return uniform(std::chrono::seconds(8)); }
    static constexpr HttpTimeLimits photoSearch() { return uniform(std::chrono::seconds(10)); }
    // The notice a photo service asks for when one of its photos is used.
    static constexpr HttpTimeLimits downloadNotice() { return uniform(std::chrono::seconds(8)); }
    static constexpr HttpTimeLimits photoDownload() { return uniform(std::chrono::seconds(20)); }
    // A call of the maker's web service that may wait for the social networks.
    static constexpr HttpTimeLimits makerCall()
    {
        return {std::chrono::seconds(15), std::chrono::seconds(15), std::chrono::seconds(60)};
    }
    // A file sent to the maker's web service, which answers once it has passed it on.
    static constexpr HttpTimeLimits makerUpload()
    {
        return {std::chrono::seconds(15), std::chrono::seconds(600), std::chrono::seconds(300)};
    }
    // The Canva calls carry no file and wait for nothing but Canva's own answer.
    static constexpr HttpTimeLimits canvaCall()
    {
        return {std::chrono::seconds(10), std::chrono::seconds(10), std::chrono::seconds(30)};
    }
    // The Microsoft 365 calls carry no file either.
    static constexpr HttpTimeLimits officeCall()
    {
        return {std::chrono::seconds(15), std::chrono::seconds(15), std::chrono::seconds(30)};
    }
    // The requests to a player of the local network, which connects within 5 s: its information,
    // a command, a programme upload (whose reply comes once the player has stored it), the door
    // plate and the visitor queue. A player's whole reply comes within its receive limit.
    static constexpr HttpTimeLimits playerInfo() { return player(4, 4); }
    static constexpr HttpTimeLimits playerCommand() { return player(5, 5); }
    static constexpr HttpTimeLimits playerUpload() { return player(600, 30); }
    static constexpr HttpTimeLimits playerDoorAndQueue() { return player(5, 6); }
    // The settings of a legal-notice kiosk, and its test mail, whose reply waits for the mail.
    static constexpr HttpTimeLimits kioskSettings() { return player(8, 15); }
    static constexpr HttpTimeLimits kioskMailTest() { return player(8, 60); }

  private:
    static constexpr HttpTimeLimits player(int sendSeconds, int receiveSeconds)
    {
        return {.connect = std::chrono::seconds(5),
                .send = std::chrono::seconds(sendSeconds),
                .receive = std::chrono::seconds(receiveSeconds),
                .wholeAnswer = true};
    }
};

// A piece of a request body: bytes, or `fileSize` bytes of the file at `filePath`, read from
// disk only as the peer takes them.
struct HttpBodyPart
{
    QByteArray bytes = {};
    QString filePath = {};
    qint64 fileSize = 0;
};

// The peers an exchange may connect to, checked on every address the host name resolves to
// before a socket is opened.
enum class HttpPeers {
    any,
    // Public addresses only: never a private-range, shared (carrier), link-local, loopback,
    // multicast or reserved one. For addresses taken from a web service's answer.
    publicOnly,
    // The same, loopback added: for a service whose own host setting is loopback (tests).
    publicOrLoopback,
};

struct HttpRequest
{
    QByteArray method = "GET";
    QUrl url = {};
    // Sent as given, after the ones the transport writes; "Name:" with no value removes one of
    // those (such as Accept).
    QList<QPair<QByteArray, QByteArray>> headers = {};
    // Sent with a Content-Length for any method but GET, whatever its size.
    std::vector<HttpBodyPart> body = {};
    HttpTimeLimits limits = {};
    // Longer answer bodies end the exchange as HttpFailure::tooLarge, their status kept.
    qint64 maxAnswerBytes = 1024 * 1024;
    // Plain http to any host (the players of the local network); otherwise https, and http
    // only to a loopback host.
    bool plainHttpAnywhere = false;
    // Refused peers end the exchange as HttpFailure::badAddress, no packet sent to them.
    HttpPeers peers = HttpPeers::any;
    // Body bytes the peer has taken so far, and the body's size. Called on the UI thread as the
    // body goes out; it must not throw.
    std::function<void(qint64 sent, qint64 total)> onProgress = {};
    std::optional<CancelToken> cancel = {};
};

// Why no whole answer came. Only the kind is kept: the library's own text quotes the address,
// and keys travel in addresses.
enum class HttpFailure {
    none,
    badAddress,   // not an address this request may go to
    unreachable,  // nobody listens there, or the network is down
    hostNotFound, // the name does not resolve
    timeout,      // one of the request's limits ran out
    tls,          // no trusted secure connection
    noAnswer,     // the peer closed before a byte of answer
    cutShort,     // the peer closed in the middle of the answer
    tooLarge,     // the answer's body is over the request's limit
    malformed,    // not an HTTP answer
    localFile,    // a file of the body could not be read (or shrank)
    cancelled,    // the caller went, or cancelled
    network,      // anything else
};

// A success status: 200 to 299.
inline bool isSuccessStatus(int status)
{
    return status >= 200 && status < 300;
}

struct HttpResponse
{
    HttpFailure failure = HttpFailure::none;
    // The status of the final answer, 0 when none came; known also for some failures (an answer
    // cut short or too large).
    int status = 0;
    // The whole body of the answer; empty on any failure.
    QByteArray body = {};
    // The Location header of the final answer, as sent (redirects are never followed).
    QByteArray location = {};
    // HttpFailure::localFile: the index of the body part that could not be read.
    int unreadablePart = -1;

    bool answered() const { return failure == HttpFailure::none; }
};

// The one HTTP client of the program, on libcurl's multi interface driven by the Qt event loop
// of the thread that owns it. Each request goes on a fresh connection, through no proxy, and is
// sent once: nothing is retried, whatever the peer does. TLS uses the system's authorities (or
// the ones given) and no error is ever ignored; no redirect is followed; bodies are streamed from
// disk as the peer takes them; answers are read up to a size limit.
//
// A client owns its transport and drops it with itself: the exchanges still running then end as
// HttpFailure::cancelled. A caller that drops the awaiting coroutine ends its exchange too.
class HttpTransport
{
  public:
    // `trustedAuthorities`: the certificate authorities trusted in place of the system's, as PEM
    // text (tests give the system's and theirs); the system's when empty.
    explicit HttpTransport(const QByteArray &trustedAuthorities = {});
    ~HttpTransport();
    HttpTransport(const HttpTransport &) = delete;
    HttpTransport &operator=(const HttpTransport &) = delete;

    // Never throws. The exchange starts before the first suspension.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // True for "localhost", in any case, and for a loopback address written as a strict literal
    // (see IpAddress::parse): 127.0.0.0/8, ::1 or ::ffff:127.x.x.x.
    static bool isLoopbackHost(const QString &host);
    // True for an IPv4 or IPv6 address of the public Internet (an IPv4 address mapped into IPv6
    // is judged as IPv4).
    static bool isPublicAddress(const IpAddress &address);

    class Engine;
    class Exchange;

  private:
    std::unique_ptr<Engine> m_engine;
};

} // namespace vp
