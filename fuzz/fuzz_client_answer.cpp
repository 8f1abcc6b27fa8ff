// Answers one call of the program's clients with arbitrary bytes as the body of an HTTP answer:
// what a player (information, door, queue and legal settings) or a web service (lookups, the
// maker's service, Canva) could send back. The first byte chooses the call, the second the
// status, the rest is the body, sent by a server on 127.0.0.1. Beyond the sanitizers it checks
// what the screens rely on: every call is sent once and ends, and a failure reaches the caller as a
// French message or a result, never as another exception.
#include "config/api_keys.h"
#include "loopback_listen.h"
#include "services/accounts/canva_api.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/ms365_api.h"
#include "services/accounts/tiktok_api.h"
#include "services/http/google_places_api.h"
#include "services/http/service_error.h"
#include "services/http/sncf_stations_api.h"
#include "services/http/stock_search_api.h"
#include "services/http/unsplash_client.h"
#include "services/http/weather_geocoding_api.h"
#include "services/players/device_api.h"
#include "utils/user_error.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Aborts instead of throwing or returning, so that a failed check ends the run at once and
// libFuzzer keeps the input that caused it.
void require(bool condition)
{
    if (!condition) std::abort();
}

// Answers each connection, once its request is wholly in, with `answer`, then closes.
class AnsweringServer : public QObject
{
  public:
    // The whole answer (status line, headers and body) is replayed unchanged to each connection;
    // listening starts only at the end of the constructor, once the handlers are connected.
    explicit AnsweringServer(QByteArray answer) : m_answer(std::move(answer))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, since more than one may be waiting when
            // newConnection is handled.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // With the server as parent, a socket still open when the server is destroyed is
                // destroyed with it.
                socket->setParent(this);
                // One buffer per socket, shared by that socket's readyRead calls, so a request
                // that arrives in several pieces builds up in one place.
                auto request = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
                    *request += socket->readAll();
                    // The count goes up only once the headers and the whole body are in, and only
                    // one answer is written, which is what the final check of exactly one request
                    // relies on.
                    if (requestComplete(*request)) {
                        ++requests;
                        socket->write(m_answer);
                        // Closing after the write matches the answer's "Connection: close" header,
                        // so the client can read the body to its end.
                        socket->disconnectFromHost();
                    }
                });
                // Each socket is freed a turn after the client goes, rather than kept until the
                // server is destroyed.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Failing to listen aborts before any call is made, so no input is judged against a server
        // that is not there.
        require(vp::fuzz::listenOnRunPort(m_server));
    }

    // Requests answered so far; the test reads it after the call has ended.
    int requests = 0;

    QString origin() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }

  private:
    // Complete once the blank line that ends the headers is in and at least Content-Length bytes
    // follow it. With no such header the length stays 0. Example: headers end at index 40 with
    // "Content-Length: 10"; a request of 54 bytes gives 54 − 44 = 10 ≥ 10, so it is complete.
    static bool requestComplete(const QByteArray &request)
    {
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0) return false;
        qsizetype length = 0;
        for (const QByteArray &line : request.left(end).split('\n')) {
            // Lowered so that the header's case does not matter; mid(15) skips the 15 characters
            // of "content-length:". If the header is repeated, the last one counts.
            if (line.toLower().startsWith("content-length:")) {
                length = line.mid(15).trimmed().toLongLong();
            }
        }
        return request.size() - (end + 4) >= length;
    }

    QTcpServer m_server;
    QByteArray m_answer;
};

using Call = std::function<QCoro::Task<>(const QString &origin)>;

// Every key holds the same text and every host points at the loopback server, so each lookup
// client and the maker's service send their requests there.
vp::ApiKeys keysAt(const QString &origin)
{
    vp::ApiKeys keys;
    keys.googleApiKey = keys.openWeatherMapApiKey = keys.twelveDataApiKey = keys.sncfApiKey =
        keys.unsplashAccessKey = QStringLiteral("KEY");
    keys.openWeatherMapHost = keys.twelveDataHost = keys.sncfHost = keys.unsplashHost =
        keys.googlePlacesHost = keys.makerServiceBaseUrl = origin;
    return keys;
}

// Points the clients of the maker's service at the loopback server, with the same five-second
// limits for ordinary calls and for uploads.
vp::MakerServiceOptions makerAt(const QString &origin)
{
    return {.baseUrl = origin,
            .limits = vp::HttpTimeLimits::uniform(5s),
            .upload = vp::HttpTimeLimits::uniform(5s)};
}

// A player call: every failure is a ServiceError.
template <typename Make> Call player(Make make)
{
    return [make](const QString &origin) -> QCoro::Task<> {
        vp::DeviceApi api(vp::DeviceApiTimeouts::uniform(5s));
        // Device calls take a host and a port rather than a URL, so the port is taken out of the
        // origin.
        const int port = QUrl(origin).port();
        // Only ServiceError is caught here; any other exception is not handled by this wrapper.
        try {
            co_await make(api, port);
        } catch (const vp::ServiceError &error) {
            require(!error.message().isEmpty());
        }
    };
}

// A lookup: every failure is a UserError with a French message.
template <typename Client, typename Make> Call lookup(Make make)
{
    return [make](const QString &origin) -> QCoro::Task<> {
        Client client(keysAt(origin), vp::LookupOptions::uniform(5s));
        try {
            co_await make(client);
        } catch (const vp::UserError &error) {
            require(!error.message().isEmpty());
        }
    };
}

// A call of the maker's service: every answer, or none, is a result.
template <typename Client, typename Make> Call maker(Make make)
{
    // These calls give back an answer instead of throwing. Only a status outside 200–299 needs a
    // message, which the client's static message builds from the answer and the origin.
    return [make](const QString &origin) -> QCoro::Task<> {
        Client client(makerAt(origin));
        auto result = co_await make(client);
        if (result.status < 200 || result.status > 299) {
            require(!Client::message(result, origin).isEmpty());
        }
    };
}

// Fixed connections for the maker's calls; their values serve only to shape the requests sent.
const vp::Ms365Connection kOrganisation{QStringLiteral("org"), QStringLiteral("SECRET")};
const vp::MetaConnection kPage{QStringLiteral("meta"), QStringLiteral("SECRET"), std::nullopt};
const vp::TikTokConnection kTikTok{QStringLiteral("tiktok"), QStringLiteral("SECRET")};
const vp::CanvaConnection kCanva{QStringLiteral("canva"), QStringLiteral("SECRET")};

// The first input byte picks an index into this array modulo its size, so the order of the entries
// decides which call each saved seed makes.
const std::array kCalls = {
    player([](vp::DeviceApi &api, int port) -> QCoro::Task<> {
        co_await api.getInfo(QStringLiteral("127.0.0.1"), port);
    }),
    player([](vp::DeviceApi &api, int port) -> QCoro::Task<> {
        co_await api.getLegalAlertState(QStringLiteral("127.0.0.1"), port);
    }),
    player([](vp::DeviceApi &api, int port) -> QCoro::Task<> {
        co_await api.getLegalMailState(QStringLiteral("127.0.0.1"), port);
    }),
    player([](vp::DeviceApi &api, int port) -> QCoro::Task<> {
        co_await api.sendLegalMailSettings(QStringLiteral("127.0.0.1"), port,
                                           vp::KioskMailRequest::clear());
    }),
    player([](vp::DeviceApi &api, int port) -> QCoro::Task<> {
        co_await api.sendLegalMailTest(QStringLiteral("127.0.0.1"), port,
                                       QStringLiteral("mairie@exemple.fr"));
    }),
    player([](vp::DeviceApi &api, int port) -> QCoro::Task<> {
        co_await api.door(QStringLiteral("127.0.0.1"), port);
    }),
    player([](vp::DeviceApi &api, int port) -> QCoro::Task<> {
        co_await api.queue(QStringLiteral("127.0.0.1"), port);
    }),
    player([](vp::DeviceApi &api, int port) -> QCoro::Task<> {
        co_await api.sendCommand(QStringLiteral("127.0.0.1"), port, vp::PlayerCommand::play);
    }),
    lookup<vp::WeatherGeocodingApi>([](vp::WeatherGeocodingApi &api) -> QCoro::Task<> {
        co_await api.search(QStringLiteral("Valbrune"));
    }),
    lookup<vp::WeatherGeocodingApi>([](vp::WeatherGeocodingApi &api) -> QCoro::Task<> {
        co_await api.currentSummary(QStringLiteral("Valbrune,FR"));
    }),
    lookup<vp::StockSearchApi>([](vp::StockSearchApi &api) -> QCoro::Task<> {
        co_await api.search(QStringLiteral("AIR"));
    }),
    lookup<vp::GooglePlacesApi>([](vp::GooglePlacesApi &api) -> QCoro::Task<> {
        co_await api.searchText(QStringLiteral("Boulangerie"));
    }),
    lookup<vp::SncfStationsApi>([](vp::SncfStationsApi &api) -> QCoro::Task<> {
        co_await api.search(QStringLiteral("Lyon"));
    }),
    lookup<vp::UnsplashClient>([](vp::UnsplashClient &api) -> QCoro::Task<> {
        co_await api.search(QStringLiteral("mer"));
    }),
    maker<vp::Ms365Api>([](vp::Ms365Api &api) { return api.status(kOrganisation); }),
    maker<vp::Ms365Api>(
        [](vp::Ms365Api &api) { return api.confirm(kOrganisation, QStringLiteral("123456")); }),
    maker<vp::MetaApi>([](vp::MetaApi &api) -> QCoro::Task<vp::MakerAnswer> {
        vp::MakerAnswer result = co_await api.status(kPage);
        // Runs the page parser on the fuzzed answer and discards the result, so that parsing
        // arbitrary bodies is exercised too.
        vp::MetaApi::pagesOf(result);
        co_return result;
    }),
    maker<vp::MetaApi>([](vp::MetaApi &api) { return api.start(); }),
    maker<vp::TikTokApi>([](vp::TikTokApi &api) { return api.status(kTikTok); }),
    maker<vp::CanvaApi>([](vp::CanvaApi &api) -> QCoro::Task<vp::MakerAnswer> {
        vp::MakerAnswer result = co_await api.designs(kCanva, QString(), QStringLiteral("menu"));
        // Runs the design parser and the gone check on the fuzzed answer; their results are not
        // used.
        vp::CanvaApi::designsOf(result);
        vp::CanvaApi::isGone(result);
        co_return result;
    }),
    // Added last, so that the seeds keep the calls their first byte chose.
    player([](vp::DeviceApi &api, int port) -> QCoro::Task<> {
        vp::KioskAlertSettings settings;
        settings.enabled = true;
        settings.emails = {QStringLiteral("mairie@exemple.fr")};
        co_await api.sendLegalAlertSettings(QStringLiteral("127.0.0.1"), port, settings);
    }),
};

// The second byte picks the status modulo 11. Example: byte 14 gives 14 % 11 = 3, so status 400.
constexpr std::array kStatuses = {200, 201, 204, 400, 401, 403, 404, 409, 410, 413, 500};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, so one application object is made before the first input and lasts the whole fuzzing
    // process; sockets and event loops need it.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs shorter than two bytes cannot choose both a call and a status, so they are skipped.
    if (size < 2) return 0;
    // Example: with the 21 calls listed, a first byte of 23 gives 23 % 21 = 2, the legal mail
    // state call.
    const Call &call = kCalls[data[0] % kCalls.size()];
    const int status = kStatuses[data[1] % kStatuses.size()];
    const QByteArray body(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    // Content-Length is set to the body's real size, even when the body is empty, so the client
    // reads exactly the fuzzed bytes.
    AnsweringServer server("HTTP/1.1 " + QByteArray::number(status) +
                           " Answer\r\nContent-Type: application/json\r\nContent-Length: " +
                           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                           body);

    QEventLoop loop;
    bool ended = false;
    // The coroutine records the end and stops the loop. If the call ends before run() returns,
    // ended is already true and the loop is never entered; without that test, exec would wait for
    // a quit that was already sent.
    auto run = [&]() -> QCoro::Task<> {
        co_await call(server.origin());
        ended = true;
        loop.quit();
    };
    // Held in a variable so that the task stays alive while the loop runs.
    auto running = run();
    if (!ended) loop.exec();
    // Reached only when the loop returns; aborts if it returned without the call having ended.
    require(ended);
    // Each call goes out exactly once: nothing refuses the loopback address, nothing is retried.
    require(server.requests == 1);
    return 0;
}
