#include "services/accounts/meta_api.h"
#include "services/http/http_transport.h"
#include "services/http/weather_geocoding_api.h"
#include "services/players/device_api.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/fake_maker_service.h"
#include "support/fake_web_host.h"
#include "support/lookup_fixture.h"
#include "support/test_certificates.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace vp {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using test::awaitTask;
using test::FakeWebHost;
using test::WebReply;

constexpr qint64 kCap = 64 * 1024;

HttpTimeLimits limits(std::chrono::milliseconds limit)
{
    return {.connect = limit, .send = limit, .receive = limit};
}

WebReply with(WebReply reply, void (*change)(WebReply &))
{
    change(reply);
    return reply;
}

// What a peer may do to a request, and what the caller gets: each request reaches the peer
// exactly once, whatever happens to it, over plain http as over TLS.
TEST(HttpTransport, EveryWayAnExchangeEndsReachesThePeerOnce)
{
    const WebReply json = WebReply::json({{"ok", true}});
    struct Case
    {
        const char *name;
        WebReply reply;
        HttpFailure failure;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {"answered", json, HttpFailure::none, 200, R"({"ok":true})"},
        {"error status", WebReply::json({{"error", "x"}}, 404), HttpFailure::none, 404,
         R"({"error":"x"})"},
        {"closes before answering",
         with(json, [](WebReply &r) { r.closeBeforeAnswer = true; }),
         HttpFailure::noAnswer,
         0,
         {}},
        {"closes mid-answer",
         with(WebReply::raw(QByteArray(1000, 'x')), [](WebReply &r) { r.closeMidAnswer = true; }),
         HttpFailure::cutShort,
         200,
         {}},
        {"hangs",
         with(json, [](WebReply &r) { r.neverReply = true; }),
         HttpFailure::timeout,
         0,
         {}},
        {"answers too late",
         with(json, [](WebReply &r) { r.delayMs = 2000; }),
         HttpFailure::timeout,
         0,
         {}},
        {"answers slowly within the limit", with(json, [](WebReply &r) { r.pieceMs = 20; }),
         HttpFailure::none, 200, R"({"ok":true})"},
        {"redirects",
         with(WebReply::raw("", 302),
              [](WebReply &r) {
                  r.headers = {{"Location", "https://127.0.0.1:1/ailleurs"}};
              }),
         HttpFailure::none,
         302,
         {}},
        {"status of more than three digits",
         with(json, [](WebReply &r) { r.statusLine = "HTTP/22222222 rvror"; }),
         HttpFailure::malformed,
         0,
         {}},
        {"status after the version without a space",
         with(json, [](WebReply &r) { r.statusLine = "HTTP/200 OK"; }),
         HttpFailure::malformed,
         0,
         {}},
        {"status too long to be a number",
         with(json,
              [](WebReply &r) {
                  r.statusLine = "HTTP/" + QByteArray(100, '2') + " rvror";
                  r.headers = {{"Transfer-Encoding", "coding: chunked"}};
              }),
         HttpFailure::malformed,
         0,
         {}},
        {"huge body", WebReply::raw(QByteArray(kCap + 1, 'x')), HttpFailure::tooLarge, 200, {}},
        {"huge error body",
         WebReply::raw(QByteArray(kCap + 1, 'x'), 500),
         HttpFailure::tooLarge,
         500,
         {}},
    };
    for (const auto security : {FakeWebHost::Security::plain, FakeWebHost::Security::tls}) {
        HttpTransport transport(test::TestCertificates::instance().clientAuthoritiesPem());
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (security == FakeWebHost::Security::tls ? " (tls)" : " (http)"));
            FakeWebHost host(security);
            ASSERT_TRUE(host.isListening());
            host.setReply("POST", u"/x", c.reply);
            HttpRequest request{.method = "POST",
                                .url = QUrl(host.url(u"/x")),
                                .body = {{.bytes = "{}"}},
                                .limits = limits(300ms),
                                .maxAnswerBytes = kCap};
            const HttpResponse response = awaitTask(transport.send(request));
            EXPECT_EQ(response.failure, c.failure);
            EXPECT_EQ(response.status, c.status);
            EXPECT_EQ(response.body, c.body);
            if (c.status == 302) {
                EXPECT_EQ(response.location, "https://127.0.0.1:1/ailleurs");
            }
            // A second attempt would have been sent before the answer came back: once the
            // connections are closed, everything the transport sent is in.
            ASSERT_TRUE(host.waitUntilIdle());
            EXPECT_EQ(host.requestCount(), 1);
        }
    }
}

TEST(HttpTransport, RefusesWhatItMayNotReach)
{
    HttpTransport transport;
    const auto failureOf = [&](const QString &url, bool plainHttpAnywhere = false) {
        // Each is refused at once; the limit only keeps a slow TLS handshake on a loaded machine
        // from passing for a time-out.
        HttpRequest request{.url = QUrl(url), .limits = limits(20s)};
        request.plainHttpAnywhere = plainHttpAnywhere;
        return awaitTask(transport.send(request)).failure;
    };
    // Plain http carries everything in the clear: only to players and to this computer.
    EXPECT_EQ(failureOf(u"http://example.org/x"_s), HttpFailure::badAddress);
    EXPECT_EQ(failureOf(u"ftp://127.0.0.1/x"_s), HttpFailure::badAddress);
    EXPECT_EQ(failureOf(u"https://user@127.0.0.1/x"_s), HttpFailure::badAddress);
    EXPECT_EQ(failureOf(QStringLiteral("http://127.0.0.1:%1/x").arg(test::closedPort())),
              HttpFailure::unreachable);
    EXPECT_EQ(failureOf(QStringLiteral("http://127.0.0.1:%1/x").arg(test::closedPort()), true),
              HttpFailure::unreachable);

    // The system's authorities only: the test authority is not one of them.
    FakeWebHost host(FakeWebHost::Security::tls);
    ASSERT_TRUE(host.isListening());
    host.setReply("GET", u"/x", WebReply::json({}));
    EXPECT_EQ(failureOf(host.url(u"/x")), HttpFailure::tls);
    EXPECT_EQ(host.requestCount(), 0);
}

// Plain http goes to this computer only: "localhost" or a loopback literal, as a URL writes it.
TEST(HttpTransport, KnowsALoopbackHost)
{
    const struct
    {
        const char16_t *host;
        bool loopback;
    } hosts[] = {
        {u"localhost", true},          {u"LocalHost", true},    {u"127.0.0.1", true},
        {u"127.3.2.1", true},          {u"::1", true},          {u"::ffff:127.0.0.1", true},
        {u"localhost.example", false}, {u"128.0.0.1", false},   {u"::2", false},
        {u"::ffff:10.0.0.1", false},   {u"example.org", false}, {u"", false},
    };
    for (const auto &h : hosts) {
        const QString host = QString::fromUtf16(h.host);
        SCOPED_TRACE(host.toStdString());
        EXPECT_EQ(HttpTransport::isLoopbackHost(host), h.loopback);
    }
    // What reaches it is a URL's host, where every IPv4 form is already written out in full.
    EXPECT_TRUE(HttpTransport::isLoopbackHost(QUrl(u"http://127.1:8080/x"_s).host()));
    EXPECT_TRUE(HttpTransport::isLoopbackHost(QUrl(u"http://[::1]:8080/x"_s).host()));
}

// Addresses taken from an answer may name any host: the exchange connects to public ones only
// (loopback too when asked), judged on each address the name resolves to, before any packet.
TEST(HttpTransport, ConnectsOnlyToThePeersItIsAllowed)
{
    const struct
    {
        const char *address;
        bool isPublic;
    } addresses[] = {
        {"93.184.216.34", true},
        {"172.32.0.1", true},
        {"2001:4860:4860::8888", true},
        {"::ffff:93.184.216.34", true},
        {"10.1.2.3", false},
        {"172.16.0.1", false},
        {"172.31.255.254", false},
        {"192.168.1.10", false},
        {"169.254.169.254", false},
        {"127.0.0.1", false},
        {"127.8.9.10", false},
        {"100.64.0.1", false},
        {"0.0.0.0", false},
        {"224.0.0.251", false},
        {"255.255.255.255", false},
        {"::1", false},
        {"::", false},
        {"fe80::1", false},
        {"fd12:3456::1", false},
        {"ff02::1", false},
        {"::ffff:192.168.0.1", false},
        {"::ffff:127.0.0.1", false},
        {"fec0::1", false},
        {"::127.0.0.1", false},
    };
    for (const auto &a : addresses) {
        SCOPED_TRACE(a.address);
        const std::optional<IpAddress> address = IpAddress::parse(QString::fromLatin1(a.address));
        ASSERT_TRUE(address);
        EXPECT_EQ(HttpTransport::isPublicAddress(*address), a.isPublic);
    }

    FakeWebHost host;
    ASSERT_TRUE(host.isListening());
    host.setReply("GET", u"/x", WebReply::json({}));
    HttpTransport transport;
    const auto failureOf = [&](const QUrl &url, HttpPeers peers) {
        HttpRequest request{.url = url, .limits = limits(20s)};
        request.peers = peers;
        return awaitTask(transport.send(request)).failure;
    };
    for (const QString &name : {u"127.0.0.1"_s, u"localhost"_s}) {
        QUrl url(host.url(u"/x"_s));
        url.setHost(name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(failureOf(url, HttpPeers::publicOnly), HttpFailure::badAddress);
        EXPECT_EQ(host.requestCount(), 0);
    }
    EXPECT_EQ(failureOf(QUrl(host.url(u"/x"_s)), HttpPeers::publicOrLoopback), HttpFailure::none);
    EXPECT_EQ(failureOf(QUrl(host.url(u"/x"_s)), HttpPeers::any), HttpFailure::none);
    EXPECT_EQ(host.requestCount(), 2);
}

// The body goes from disk as the peer takes it; the progress says what it took.
TEST(HttpTransport, StreamsTheBodyAndReportsItsProgress)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"clip.mp4"_s);
    QByteArray content(3 * 1024 * 1024 + 5, Qt::Uninitialized);
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = char(i * 7 % 253);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    FakeWebHost host;
    host.setReply("PUT", u"/up", WebReply::json({}));
    HttpTransport transport;
    const QByteArray tail = "\r\n--b--\r\n";
    const QByteArray head = "--b\r\nContent-Disposition: form-data; name=\"file\"; "
                            "filename=\"clip.mp4\"\r\n\r\n";
    QList<QPair<qint64, qint64>> progress;
    HttpRequest request{
        .method = "PUT",
        .url = QUrl(host.url(u"/up")),
        .headers = {{"Content-Type", "multipart/form-data; boundary=b"}},
        .body = {{.bytes = head}, {.filePath = path, .fileSize = content.size()}, {.bytes = tail}},
        .limits = limits(5s),
        .onProgress = [&](qint64 sent, qint64 total) {
            progress.append({sent, total});
        }};
    const HttpResponse response = awaitTask(transport.send(request));
    EXPECT_EQ(response.failure, HttpFailure::none);
    const test::WebRequest received = host.lastRequest();
    EXPECT_EQ(received.method, "PUT");
    ASSERT_EQ(received.parts.size(), 1);
    EXPECT_EQ(received.parts[0].sha256Hex,
              QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    EXPECT_TRUE(received.multipartClosed);
    EXPECT_FALSE(received.hasHeader("expect"));
    ASSERT_FALSE(progress.isEmpty());
    const qint64 total = head.size() + content.size() + tail.size();
    EXPECT_EQ(progress.last(), (QPair<qint64, qint64>{total, total}));

    // A file that is shorter than announced ends the exchange, naming the part.
    request.body[1].fileSize += 100;
    const HttpResponse shrunk = awaitTask(transport.send(request));
    EXPECT_EQ(shrunk.failure, HttpFailure::localFile);
    EXPECT_EQ(shrunk.unreadablePart, 1);
}

// A peer on loopback, on a thread of its own, with a small receive buffer: it reads the request's
// body a small piece at a time with a pause after each, as a player writing it to a slow card,
// and answers as soon as it has the whole body; or it reads the head and then nothing more.
class SlowReader
{
  public:
    SlowReader(bool reads, qsizetype piece, std::chrono::milliseconds pause)
        : m_reads(reads), m_piece(piece), m_pause(pause)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Inherited by the connection it accepts.
        const int small = 16 * 1024;
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~SlowReader()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        ::close(m_listener);
    }

    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/up"_s.arg(m_port)); }
    // Bytes of the body read so far.
    qint64 bodyRead() const { return m_bodyRead; }

  private:
    // Waits for `socket` to be readable, giving up when the peer is told to stop.
    bool readable(int socket)
    {
        pollfd watched{socket, POLLIN, 0};
        while (!m_stop) {
            if (::poll(&watched, 1, 10) > 0) return true;
        }
        return false;
    }

    void serve()
    {
        if (!readable(m_listener)) return;
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0) return;
        QByteArray head;
        char buffer[64 * 1024];
        while (!head.contains("\r\n\r\n") && readable(connection)) {
            const ssize_t got = ::recv(connection, buffer, 1, 0);
            if (got <= 0) break;
            head.append(buffer, got);
        }
        const qsizetype at = head.toLower().indexOf("content-length:");
        const qint64 length =
            at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        while (m_reads && m_bodyRead < length && readable(connection)) {
            const ssize_t got = ::recv(connection, buffer,
                                       size_t(std::min<qint64>(m_piece, length - m_bodyRead)), 0);
            if (got <= 0) break;
            m_bodyRead += got;
            std::this_thread::sleep_for(m_pause);
        }
        if (m_reads && m_bodyRead == length) {
            const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: "
                                      "close\r\n\r\n{}";
            ::send(connection, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        }
        while (!m_stop)
            std::this_thread::sleep_for(10ms);
        ::close(connection);
    }

    const bool m_reads;
    const qsizetype m_piece;
    const std::chrono::milliseconds m_pause;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_bodyRead = 0;
    std::thread m_thread;
};

// The system takes megabytes of a body at once and hands them to a slow peer over seconds: the
// answer is awaited only once the peer has taken them all, the send limit bounding each silence
// until then. A peer that stops reading is still cut by the send limit.
TEST(HttpTransport, AwaitsTheAnswerOnceThePeerHasTakenTheBody)
{
    const QByteArray body(1024 * 1024, 'x');
    HttpTransport transport;
    {
        // Half a second at least to read the body, twice the receive limit.
        SlowReader peer(true, 16 * 1024, 8ms);
        const HttpResponse response = awaitTask(transport.send(
            {.method = "POST",
             .url = peer.url(),
             .body = {{.bytes = body}},
             .limits = {.connect = 2s, .send = 250ms, .receive = 250ms, .wholeAnswer = true}}));
        EXPECT_EQ(response.failure, HttpFailure::none);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(peer.bodyRead(), body.size());
    }
    {
        // The receive limit would end the exchange much later than the send limit: a cancel
        // between the two tells which one ended it.
        SlowReader peer(false, 0, 0ms);
        CancelToken token;
        QTimer cancelling;
        cancelling.setSingleShot(true);
        QObject::connect(&cancelling, &QTimer::timeout, [token] { token.cancel(); });
        cancelling.start(5s);
        const HttpResponse response = awaitTask(transport.send(
            {.method = "POST",
             .url = peer.url(),
             .body = {{.bytes = body.left(512 * 1024)}},
             .limits = {.connect = 2s, .send = 250ms, .receive = 60s, .wholeAnswer = true},
             .cancel = token}));
        EXPECT_EQ(response.failure, HttpFailure::timeout);
        EXPECT_EQ(peer.bodyRead(), 0);
    }
}

QCoro::Task<std::vector<HttpResponse>> sendAll(HttpTransport &transport,
                                               std::vector<HttpRequest> requests)
{
    // All started before the first is awaited.
    std::vector<QCoro::Task<HttpResponse>> sending;
    for (HttpRequest &request : requests)
        sending.push_back(transport.send(std::move(request)));
    std::vector<HttpResponse> responses;
    for (QCoro::Task<HttpResponse> &task : sending)
        responses.push_back(co_await std::move(task));
    co_return responses;
}

// Answers of megabytes arriving together are taken in a piece at a time, each transfer waiting
// its turn: every byte of each comes through once and in order, over plain http as over TLS.
TEST(HttpTransport, TakesLargeAnswersArrivingTogetherWhole)
{
    constexpr int kAnswers = 4;
    for (const auto security : {FakeWebHost::Security::plain, FakeWebHost::Security::tls}) {
        SCOPED_TRACE(security == FakeWebHost::Security::tls ? "tls" : "http");
        FakeWebHost host(security);
        HttpTransport transport(test::TestCertificates::instance().clientAuthoritiesPem());
        std::vector<QByteArray> bodies;
        std::vector<HttpRequest> requests;
        for (int i = 0; i < kAnswers; ++i) {
            QByteArray body(3 * 1024 * 1024 + 17 * i, Qt::Uninitialized);
            for (qsizetype at = 0; at < body.size(); ++at)
                body[at] = char((at / 4096 + i) * 31 + at % 251);
            const QString path = u"/big%1"_s.arg(i);
            host.setReply("GET", path, WebReply::raw(body));
            bodies.push_back(body);
            requests.push_back({.url = QUrl(host.url(path)),
                                .limits = limits(10s),
                                .maxAnswerBytes = 4 * 1024 * 1024});
        }
        const std::vector<HttpResponse> responses =
            awaitTask(sendAll(transport, std::move(requests)));
        for (int i = 0; i < kAnswers; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(responses[size_t(i)].failure, HttpFailure::none);
            EXPECT_EQ(responses[size_t(i)].status, 200);
            EXPECT_TRUE(responses[size_t(i)].body == bodies[size_t(i)]);
        }
    }
}

// The caller may go at any time: it cancels, or drops the client that owns the transport.
TEST(HttpTransport, EndsWhenTheCallerGoes)
{
    FakeWebHost host;
    host.setReply("GET", u"/stall",
                  with(WebReply::json({}), [](WebReply &r) { r.neverReply = true; }));
    const HttpRequest stall{.url = QUrl(host.url(u"/stall")), .limits = limits(10s)};

    CancelToken token;
    HttpRequest cancellable = stall;
    cancellable.cancel = token;
    auto running = std::make_unique<HttpTransport>();
    QCoro::Task<HttpResponse> cancelled = running->send(cancellable);
    ASSERT_TRUE(host.waitForRequestCount(1));
    token.cancel();
    EXPECT_EQ(awaitTask(std::move(cancelled)).failure, HttpFailure::cancelled);
    // Cancelled before it starts: not even a connection.
    EXPECT_EQ(awaitTask(running->send(cancellable)).failure, HttpFailure::cancelled);

    QCoro::Task<HttpResponse> orphan = running->send(stall);
    ASSERT_TRUE(host.waitForRequestCount(2));
    running.reset();
    EXPECT_EQ(awaitTask(std::move(orphan)).failure, HttpFailure::cancelled);

    // Neither went on waiting on the connection.
    ASSERT_TRUE(host.waitUntilIdle());
}

// The same ways of ending, as each kind of client tells them to the user: the player client, a
// lookup client and a client of the maker's service. Each request reaches its server once.
TEST(HttpClients, EachTellsEveryWayAnExchangeEndsInItsOwnWords)
{
    const std::string closed = "Erreur réseau : la connexion a été fermée par l'écran.";
    const std::string timeout = "L'écran ne répond pas (délai dépassé). Vérifiez que le "
                                "téléphone et l'écran sont sur le même réseau.";
    const auto search = [](const std::string &detail) {
        return "Recherche impossible" + detail + ". Vérifiez la clé OpenWeatherMap dans " +
               test::settingsFile() + ".";
    };
    const std::string noConnection = "Pas de connexion Internet (ou site 127.0.0.1 injoignable).";
    const WebReply json = WebReply::json({{"id", "p1"}});
    struct Case
    {
        const char *name;
        WebReply reply;
        std::string player;
        std::string lookup;
        std::string maker;
    };
    const Case cases[] = {
        {"closes before answering", with(json, [](WebReply &r) { r.closeBeforeAnswer = true; }),
         closed, search(" : connexion interrompue par le serveur"), noConnection},
        {"closes mid-answer",
         with(WebReply::raw(QByteArray(1000, ' ')), [](WebReply &r) { r.closeMidAnswer = true; }),
         closed, search(" : connexion interrompue par le serveur"), noConnection},
        {"hangs", with(json, [](WebReply &r) { r.neverReply = true; }), timeout,
         search(" : délai dépassé"), noConnection},
        {"answers too late", with(json, [](WebReply &r) { r.delayMs = 1500; }), timeout,
         search(" : délai dépassé"), noConnection},
        {"redirects",
         with(WebReply::raw("", 302),
              [](WebReply &r) {
                  r.headers = {{"Location", "/ailleurs"}};
              }),
         "L'écran a répondu avec une erreur (code 302).",
         search(" (code 302) : redirection non suivie"), "Erreur du site (302)."},
        {"huge body", WebReply::raw(QByteArray(DeviceApi::maxReplyBytes + 1, ' '), 500),
         "Erreur réseau : réponse de l'écran trop volumineuse.",
         search(" (code 500) : erreur du service"), "Erreur du site (500)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWebHost player;
        player.setReply("GET", u"/info", c.reply);
        DeviceApi playerApi(DeviceApi::Timeouts::uniform(300ms));
        try {
            awaitTask(playerApi.getInfo(QStringLiteral("127.0.0.1"), player.port()));
            ADD_FAILURE() << "the player client succeeded";
        } catch (const ServiceError &error) {
            EXPECT_EQ(error.message().toStdString(), c.player);
        }

        FakeWebHost lookup(FakeWebHost::Security::tls);
        lookup.setReply("GET", u"/geo/1.0/direct", c.reply);
        WeatherGeocodingApi lookupApi(test::lookupKeys(lookup.hostSetting()),
                                      test::lookupOptions(300ms));
        EXPECT_EQ(test::failureOf<ServiceError>(lookupApi.search(u"Rennes"_s)), c.lookup);

        test::FakeMakerService maker;
        maker.reply(u"/meta/start", c.reply);
        MetaApi makerApi(maker.options(300ms));
        EXPECT_EQ(MetaApi::message(awaitTask(makerApi.start()), maker.baseUrl()).toStdString(),
                  c.maker);

        // Left time for a second attempt to arrive.
        player.waitForRequestCount(2, 200);
        for (const FakeWebHost *host : {&player, &lookup, &maker.host()}) {
            EXPECT_EQ(host->requestCount(), 1);
        }
    }
}

} // namespace
} // namespace vp
