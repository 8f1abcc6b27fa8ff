/*
 * Checks WeatherGeocodingApi against a fake web host. search asks the geocoding path for up to
 * five cities with the trimmed query and the key, keeps named object entries and translates region
 * names. currentSummary asks the weather path in metric units and in French, and turns the answer
 * into a rounded temperature and a description. Each failure becomes a French ServiceError
 * message, whether it is an HTTP status, an unreadable body, a refused connection or a timeout.
 * Search messages end by naming the settings file, summary messages do not.
 */
#include "services/http/weather_geocoding_api.h"
#include "support/closed_port.h"
#include "support/lookup_fixture.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;
using test::awaitTask;
using test::FakeWebHost;
using test::WebReply;

const QString kCities = QStringLiteral("/geo/1.0/direct");
const QString kWeather = QStringLiteral("/data/2.5/weather");

// Builds the full search failure message around its detail, which starts with " (code N) : …" or "
// : …".
std::string searchFailure(const std::string &detail)
{
    return "Recherche impossible" + detail + ". Vérifiez la clé OpenWeatherMap dans " +
           test::settingsFile() + ".";
}

TEST(WeatherGeocodingApi, searchSendsTheQueryAndReadsTheCities)
{
    FakeWebHost host;
    // Three of the five entries survive: the empty name and the plain string are dropped. A
    // numeric state becomes no state and a missing country an empty one, while the English region
    // names come back in French.
    host.setReply("GET", kCities,
                  WebReply::json(Json::array({
                      {{"name", "Rennes"}, {"state", "Brittany"}, {"country", "FR"}},
                      {{"name", ""}, {"country", "FR"}},
                      "not an object",
                      {{"name", "Rennes-le-Château"}, {"country", "FR"}, {"state", 3}},
                      {{"name", "Rennes"}, {"state", "Occitania"}},
                  })));
    WeatherGeocodingApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());

    const QList<CityCandidate> cities = awaitTask(api.search(QStringLiteral("  Rennes é&+#  ")));
    const QList<CityCandidate> expected = {
        CityCandidate(u"Rennes"_s, u"Bretagne"_s, u"FR"_s),
        CityCandidate(u"Rennes-le-Château"_s, std::nullopt, u"FR"_s),
        CityCandidate(u"Rennes"_s, u"Occitanie"_s, u""_s),
    };
    EXPECT_EQ(cities, expected);
    const test::WebRequest request = host.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, kCities);
    // The accented letter, &, + and # survive encoding, while the outer spaces are trimmed.
    EXPECT_EQ(request.queryValue("q"), "Rennes é&+#");
    EXPECT_EQ(request.queryValue("limit"), "5");
    EXPECT_EQ(request.queryValue("appid"), "owm-DUMMY-key-0001");

    // An object instead of a list gives an empty result, not a failure.
    host.setReply("GET", kCities, WebReply::json({{"cod", 200}}));
    EXPECT_TRUE(awaitTask(api.search(u"Paris"_s)).isEmpty());
}

TEST(WeatherGeocodingApi, blankSearchSendsNothing)
{
    FakeWebHost host;
    WeatherGeocodingApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    EXPECT_TRUE(awaitTask(api.search(u" \t "_s)).isEmpty());
    EXPECT_EQ(host.requestCount(), 0);
}

TEST(WeatherGeocodingApi, searchFailures)
{
    FakeWebHost host;
    const struct
    {
        WebReply reply;
        std::string text;
    } cases[] = {
        {WebReply::json({{"cod", 401}}, 401), searchFailure(" (code 401) : accès non autorisé")},
        {WebReply::json({}, 429), searchFailure(" (code 429) : trop de requêtes")},
        {WebReply::raw("oops", 500), searchFailure(" (code 500) : erreur du service")},
        {WebReply::raw("<html>", 200), searchFailure(" : réponse illisible")},
    };
    WeatherGeocodingApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    for (const auto &c : cases) {
        host.setReply("GET", kCities, c.reply);
        EXPECT_EQ(test::failureOf<ServiceError>(api.search(u"Rennes"_s)), c.text);
    }

    // Nothing listens on this port, so the connection fails and gives the "connexion refusée"
    // detail.
    WeatherGeocodingApi refused(
        test::lookupKeys(QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort())),
        test::lookupOptions());
    EXPECT_EQ(test::failureOf<ServiceError>(refused.search(u"Rennes"_s)),
              searchFailure(" : connexion refusée"));
}

TEST(WeatherGeocodingApi, currentSummary)
{
    FakeWebHost host;
    WeatherGeocodingApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    const Json sky = Json::array({{{"description", "ciel dégagé"}}});
    // Temperatures round half away from zero: 12.5 gives 13, -0.5 gives -1, and -0.4 gives 0 with
    // no minus sign. An empty description leaves the temperature alone. A non-numeric temperature
    // or a body that is not an object is unreadable. Each status gives its own text, without the
    // settings file.
    const struct
    {
        const char *name;
        WebReply reply;
        std::string seen;
    } cases[] = {
        {"half up", WebReply::json({{"main", {{"temp", 12.5}}}, {"weather", sky}}),
         "13°, ciel dégagé"},
        {"half away from zero", WebReply::json({{"main", {{"temp", -0.5}}}}), "-1°"},
        {"small negative", WebReply::json({{"main", {{"temp", -0.4}}}}), "0°"},
        {"empty description",
         WebReply::json({{"main", {{"temp", 7}}}, {"weather", {{{"description", ""}}}}}), "7°"},
        {"no temperature", WebReply::json({{"main", Json::object()}}), "Réponse météo illisible."},
        {"temperature as text", WebReply::json({{"main", {{"temp", "12"}}}}),
         "Réponse météo illisible."},
        {"not JSON", WebReply::raw("<html>", 200), "Réponse météo illisible."},
        {"array", WebReply::json(Json::array()), "Réponse météo illisible."},
        {"refused key", WebReply::json({{"cod", 401}}, 401),
         "la clé OpenWeatherMap est refusée (code 401)"},
        {"unknown city", WebReply::json({{"cod", "404"}}, 404),
         "ville inconnue du service météo (code 404)"},
        {"other status", WebReply::json({}, 503), "service météo injoignable (code 503)"},
    };
    for (const auto &c : cases) {
        host.setReply("GET", kWeather, c.reply);
        std::string seen;
        // A summary and a failure message both end up as text, so one comparison covers both kinds
        // of case.
        try {
            seen = awaitTask(api.currentSummary(u"Rennes,FR"_s)).toStdString();
        } catch (const ServiceError &error) {
            seen = error.message().toStdString();
        }
        EXPECT_EQ(seen, c.seen) << c.name;
    }
    // The last request is the final case's, and its query shows the parameters every summary is
    // asked with.
    const test::WebRequest request = host.lastRequest();
    EXPECT_EQ(request.path, kWeather);
    EXPECT_EQ(request.queryValue("q"), "Rennes,FR");
    EXPECT_EQ(request.queryValue("units"), "metric");
    EXPECT_EQ(request.queryValue("lang"), "fr");
    EXPECT_EQ(request.queryValue("appid"), "owm-DUMMY-key-0001");
}

TEST(WeatherGeocodingApi, currentSummaryAsksEvenForAnEmptyCity)
{
    FakeWebHost host;
    host.setReply("GET", kWeather, WebReply::json({{"cod", "400"}}, 400));
    WeatherGeocodingApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    // Unlike search, a blank city is still sent: q is present but empty, and it comes first in the
    // raw query.
    EXPECT_EQ(test::failureOf<ServiceError>(api.currentSummary(u"  "_s)),
              "service météo injoignable (code 400)");
    ASSERT_EQ(host.requestCount(), 1);
    EXPECT_EQ(host.lastRequest().queryValue("q"), "");
    EXPECT_TRUE(host.lastRequest().rawQuery.startsWith("q=&"));
}

TEST(WeatherGeocodingApi, failuresWithoutAnAnswer)
{
    FakeWebHost host;
    WebReply stall;
    // neverReply makes the host hold each request, so the 200 ms timeout given to lookupOptions
    // ends it.
    stall.neverReply = true;
    host.setReply("GET", kCities, stall);
    host.setReply("GET", kWeather, stall);
    WeatherGeocodingApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions(200ms));
    EXPECT_EQ(test::failureOf<ServiceError>(api.search(u"Rennes"_s)),
              searchFailure(" : délai dépassé"));
    // A timed-out summary has no code to show, so its message stops at the service being
    // unreachable.
    EXPECT_EQ(test::failureOf<ServiceError>(api.currentSummary(u"Rennes,FR"_s)),
              "service météo injoignable");
}

TEST(WeatherGeocodingApi, overTls)
{
    FakeWebHost host(FakeWebHost::Security::tls);
    ASSERT_TRUE(host.isListening());
    host.setReply("GET", kCities,
                  WebReply::json(Json::array({{{"name", "Brest"}, {"country", "FR"}}})));
    WeatherGeocodingApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    EXPECT_EQ(awaitTask(api.search(u"Brest"_s)),
              QList<CityCandidate>{CityCandidate(u"Brest"_s, {}, u"FR"_s)});
}

} // namespace
} // namespace vp
