/*
 * Tests the HTTP layer that the lookup clients share, each case run against a local fake web host.
 * The cases cover how a settings value becomes a service URL, that query values arrive unchanged,
 * how each kind of failed exchange is classified, that destroying the client cancels a call in
 * flight, that certificate trust follows the options' authority list, and that searches with no
 * key fail before anything is sent. Each exchange builds a LookupRequest from serviceUrl plus the
 * options' search limits, and awaitTask runs the returned coroutine to its end.
 */
#include "services/http/google_places_api.h"
#include "services/http/lookup_http.h"
#include "services/http/service_error.h"
#include "services/http/sncf_stations_api.h"
#include "services/http/stock_search_api.h"
#include "services/http/unsplash_client.h"
#include "services/http/weather_geocoding_api.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/fake_web_host.h"
#include "support/lookup_fixture.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;
using test::awaitTask;
using test::FakeWebHost;
using test::WebReply;

// One row: a settings text, and the URL serviceUrl must build from it with the path "/p".
struct HostCase
{
    const char *name;
    const char *setting;
    const char *url; // "" when the setting must be refused
};

// Empty fixture; it exists only so TEST_P can take HostCase rows.
class ServiceUrl : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(ServiceUrl, acceptsHttpsAndLoopbackHttpOnly)
{
    const HostCase &c = GetParam();
    // A refused setting gives an empty optional, which the comparison maps to "" so one column
    // covers both outcomes.
    const std::optional<QUrl> url = LookupHttp::serviceUrl(QString::fromUtf8(c.setting), u"/p"_s);
    EXPECT_EQ(url ? url->toString().toStdString() : std::string(), c.url);
}

// Rows show surrounding spaces are trimmed, a bare host gets https, and a trailing slash is
// dropped before the path. Plain http is accepted only for loopback (any 127.x address, localhost,
// ::1), while a private LAN address, a path, user info, a query, a blank value or port 99999 are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Settings, ServiceUrl,
    ::testing::Values(
        HostCase{"bareHost", "api.example.org", "https://api.example.org/p"},
        HostCase{"hostWithPort", " api.example.org:8443 ", "https://api.example.org:8443/p"},
        HostCase{"httpsScheme", "https://api.example.org/", "https://api.example.org/p"},
        HostCase{"httpElsewhere", "http://api.example.org", ""},
        HostCase{"httpLoopback", "http://127.0.0.1:8080", "http://127.0.0.1:8080/p"},
        HostCase{"httpLoopbackRange", "http://127.4.5.6:8080", "http://127.4.5.6:8080/p"},
        HostCase{"httpLocalhost", "http://localhost:1", "http://localhost:1/p"},
        HostCase{"httpIpv6Loopback", "http://[::1]:9", "http://[::1]:9/p"},
        HostCase{"httpPrivate", "http://192.168.1.2", ""},
        HostCase{"otherScheme", "ftp://api.example.org", ""},
        HostCase{"withPath", "api.example.org/v2", ""},
        HostCase{"withUser", "user@api.example.org", ""},
        HostCase{"withQuery", "api.example.org?x=1", ""}, HostCase{"empty", "  ", ""},
        HostCase{"badPort", "api.example.org:99999", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LookupHttp, queryValuesArriveExactly)
{
    FakeWebHost host;
    host.setReply("GET", "/q", WebReply::json({{"ok", true}}));
    LookupHttp http(test::lookupOptions());
    // The text mixes characters that carry meaning in a query (&, +, #, =, %, ?, /) with a
    // non-ASCII letter; all must come back exactly, and the bracketed key must survive too.
    const QString tricky = QStringLiteral("é & + # = % ?/x");
    LookupRequest request;
    request.url = *LookupHttp::serviceUrl(host.hostSetting(), u"/q"_s,
                                          {{u"text"_s, tricky}, {u"type[]"_s, u"stop_area"_s}});
    request.limits = http.options().search;
    const LookupAnswer answer = awaitTask(http.send(request));
    ASSERT_TRUE(answer.ok()) << answer.description().toStdString();
    EXPECT_EQ(host.lastRequest().queryValue("text"), tricky);
    EXPECT_EQ(host.lastRequest().queryValue("type[]"), "stop_area");
    // Exactly two items shows no separator in the text split it into extra parameters.
    EXPECT_EQ(host.lastRequest().queryItems().size(), 2);
}

// How exchanges fail: the kind, the status only when the service answered, the body of a
// failed answer kept for the clients that quote it.
TEST(LookupHttp, classifiesFailures)
{
    FakeWebHost host;
    host.setReply("GET", "/ok", WebReply::json({{"a", 1}}));
    host.setReply("GET", "/missing", WebReply::json({{"error", "x"}}, 404));
    host.setReply("GET", "/moved", [] {
        WebReply reply = WebReply::raw("", 302);
        reply.headers = {{"Location", "http://127.0.0.1:1/elsewhere"}};
        return reply;
    }());
    host.setReply("GET", "/stall", [] {
        WebReply reply;
        reply.neverReply = true;
        return reply;
    }());
    // 5000 bytes is beyond the 4096 answer limit set below, once with a success status and once
    // with an error status.
    host.setReply("GET", "/big", WebReply::raw(QByteArray(5000, 'x'), 200));
    host.setReply("GET", "/bigError", WebReply::raw(QByteArray(5000, 'x'), 500));

    // The short 300 ms setting lets the never-answered /stall route end as a timeout without
    // slowing the suite.
    LookupOptions options = test::lookupOptions(300ms);
    options.maxAnswerBytes = 4096;
    LookupHttp http(options);
    const auto run = [&](const QString &setting, const QString &path) {
        LookupRequest request;
        // A refused setting still yields a request, with an empty URL, so send itself reports
        // badAddress (checked at the end) instead of the test failing on an empty optional.
        request.url = LookupHttp::serviceUrl(setting, path).value_or(QUrl());
        request.limits = http.options().search;
        return awaitTask(http.send(request));
    };

    const LookupAnswer ok = run(host.hostSetting(), u"/ok"_s);
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.bytes, R"({"a":1})");

    const LookupAnswer missing = run(host.hostSetting(), u"/missing"_s);
    EXPECT_TRUE(missing.failedStatus());
    EXPECT_EQ(missing.codePart(), " (code 404)");
    // The body of a failed answer is kept, unlike the oversized ones below.
    EXPECT_EQ(missing.bytes, R"({"error":"x"})");

    // Never followed: the key would go with it.
    const LookupAnswer moved = run(host.hostSetting(), u"/moved"_s);
    EXPECT_EQ(moved.codePart(), " (code 302)");
    // Three requests (ok, missing, moved) show that no further request reached this host while
    // handling the redirect.
    EXPECT_EQ(host.requestCount(), 3);

    const LookupAnswer stalled = run(host.hostSetting(), u"/stall"_s);
    EXPECT_EQ(stalled.failure, HttpFailure::timeout);
    EXPECT_EQ(stalled.description(), "délai dépassé");
    // A timeout never got a status, so there is no code part.
    EXPECT_EQ(stalled.codePart(), "");

    const LookupAnswer big = run(host.hostSetting(), u"/big"_s);
    EXPECT_EQ(big.failure, HttpFailure::tooLarge);
    EXPECT_TRUE(big.bytes.isEmpty());

    const LookupAnswer bigError = run(host.hostSetting(), u"/bigError"_s);
    // An oversized error body is dropped as well, but the status stays readable in the code part.
    EXPECT_EQ(bigError.codePart(), " (code 500)");
    EXPECT_TRUE(bigError.bytes.isEmpty());

    // Nothing listens on closedPort, so the connection is refused and gets its own description.
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort());
    EXPECT_EQ(run(closed, u"/x"_s).description(), u"connexion refusée"_s);
    EXPECT_EQ(run(u"http://api.example.org"_s, u"/x"_s).failure, HttpFailure::badAddress);
}

// A dialog closed mid-search drops its client: the call ends, nothing is left running.
TEST(LookupHttp, droppingTheClientEndsTheCall)
{
    FakeWebHost host;
    WebReply stall;
    stall.neverReply = true;
    host.setReply("GET", "/stall", stall);
    auto http = std::make_unique<LookupHttp>(test::lookupOptions());
    LookupRequest request;
    request.url = *LookupHttp::serviceUrl(host.hostSetting(), u"/stall"_s);
    request.limits = http->options().search;
    QCoro::Task<LookupAnswer> call = http->send(request);
    // Waiting until the host has seen the request makes this the cancelling of an exchange already
    // in flight, not one never started.
    ASSERT_TRUE(host.waitForRequestCount(1));
    http.reset();
    // The task outlives its client and still ends with a cancelled failure instead of hanging.
    EXPECT_EQ(awaitTask(std::move(call)).failure, HttpFailure::cancelled);
}

TEST(LookupHttp, refusesAnUntrustedCertificate)
{
    FakeWebHost host(FakeWebHost::Security::tls);
    // If the TLS host could not start, the certificate loading error is printed.
    ASSERT_TRUE(host.isListening()) << test::TestCertificates::instance().error().toStdString();
    host.setReply("GET", "/ok", WebReply::json({{"a", 1}}));

    // The test defaults trust the fake host's certificate through trustedAuthorities.
    LookupOptions trusting = test::lookupOptions();
    LookupHttp http(trusting);
    LookupRequest request;
    request.url = *LookupHttp::serviceUrl(host.hostSetting(), u"/ok"_s);
    request.limits = trusting.search;
    EXPECT_TRUE(awaitTask(http.send(request)).ok());

    LookupOptions systemOnly = trusting;
    // With the list cleared only the system's authorities remain, so the same request to the same
    // host must fail as a tls failure.
    systemOnly.trustedAuthorities.clear();
    LookupHttp strict(systemOnly);
    const LookupAnswer refused = awaitTask(strict.send(request));
    EXPECT_EQ(refused.failure, HttpFailure::tls);
    EXPECT_EQ(refused.description(), "connexion sécurisée impossible");
}

// A search with no key in the settings file is not sent: it says which key is missing and where,
// instead of the failure the service would give (often one that points elsewhere).
TEST(LookupHttp, aSearchWithoutItsKeySaysSoBeforeAnyRequest)
{
    test::FakeWebHost host;
    ApiKeys keys = test::lookupKeys(host.hostSetting());
    // Four keys are blank, and the SNCF key below is only spaces, which must count as missing too.
    keys.openWeatherMapApiKey = keys.twelveDataApiKey = keys.unsplashAccessKey = QString();
    keys.sncfApiKey = QStringLiteral("  ");
    keys.googleApiKey = QString();
    const LookupOptions options = test::lookupOptions();
    // The expected text is built from the service's display name, so each row checks that the
    // right service is named.
    const auto missing = [](const char *service) {
        return missingKeyText(QString::fromUtf8(service)).toStdString();
    };
    const std::pair<std::string, std::string> cases[] = {
        {test::failureOf<ServiceError>(WeatherGeocodingApi(keys, options).search(u"Lyon"_s)),
         missing("OpenWeatherMap")},
        {test::failureOf<ServiceError>(StockSearchApi(keys, options).search(u"AIR"_s)),
         missing("Twelve Data")},
        {test::failureOf<ServiceError>(SncfStationsApi(keys, options).search(u"Rennes"_s)),
         missing("SNCF")},
        {test::failureOf<ServiceError>(UnsplashClient(keys, options).search(u"mer"_s)),
         missing("Unsplash")},
        {test::failureOf<ServiceError>(GooglePlacesApi(keys, options).searchText(u"gare"_s)),
         missing("Google")},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(text, expected);
    // Zero requests proves every key is checked before anything goes out.
    EXPECT_EQ(host.requestCount(), 0);
    // Pins the French wording so the message names the missing key and goes on to say where it is
    // missing.
    EXPECT_TRUE(missing("SNCF").starts_with("Recherche impossible : la clé SNCF manque dans "));
}

} // namespace
} // namespace vp
