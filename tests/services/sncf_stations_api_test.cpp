/*
 * Checks the station search against a fake web host. The query is trimmed and sent with the
 * stop-area type, a count of 8 and the key as the basic-auth user name, and only stop areas with
 * both an id and a name come back. A blank query sends nothing. An unauthorised or unreadable
 * answer becomes a French ServiceError message naming the settings file, and the same search also
 * works over TLS.
 */
#include "services/http/sncf_stations_api.h"
#include "support/lookup_fixture.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

using test::awaitTask;
using test::FakeWebHost;
using test::WebReply;

const QString kPath = QStringLiteral("/v1/coverage/sncf/places");

TEST(SncfStationsApi, sendsTheQueryAndKeepsStopAreas)
{
    FakeWebHost host;
    // Of the five places only the first and the last survive. The administrative region, the empty
    // id and the missing name are each dropped.
    host.setReply(
        "GET", kPath,
        WebReply::json({{"places",
                         {{{"id", "stop_area:SNCF:87471003"},
                           {"name", "Rennes (Rennes)"},
                           {"embedded_type", "stop_area"}},
                          {{"id", "admin:fr:35238"},
                           {"name", "Rennes"},
                           {"embedded_type", "administrative_region"}},
                          {{"id", ""}, {"name", "Sans id"}, {"embedded_type", "stop_area"}},
                          {{"id", "stop_area:X"}, {"embedded_type", "stop_area"}},
                          {{"id", "stop_area:SNCF:87478107"},
                           {"name", "Vitré"},
                           {"embedded_type", "stop_area"}}}}}));
    SncfStationsApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    const QList<StationCandidate> expected = {{u"stop_area:SNCF:87471003"_s, u"Rennes (Rennes)"_s},
                                              {u"stop_area:SNCF:87478107"_s, u"Vitré"_s}};
    // The tab and spaces around the query are trimmed, while &, + and # arrive intact, so the
    // value is encoded as one query parameter.
    EXPECT_EQ(awaitTask(api.search(u"\tRennes & Vitré+# "_s)), expected);

    const test::WebRequest request = host.lastRequest();
    EXPECT_EQ(request.path, kPath);
    EXPECT_EQ(request.queryValue("q"), "Rennes & Vitré+#");
    EXPECT_EQ(request.queryValue("type[]"), "stop_area");
    EXPECT_EQ(request.queryValue("count"), "8");
    // The key as user name, an empty password.
    EXPECT_EQ(request.header("authorization"),
              "Basic " + QByteArray("sncf-DUMMY-key-0003:").toBase64());
    // The key travels only in the header and never in the query string.
    EXPECT_FALSE(request.rawQuery.contains("sncf-DUMMY"));

    // A blank query resolves to an empty list without a request, so the count stays at the single
    // search above.
    EXPECT_TRUE(awaitTask(api.search(u" "_s)).isEmpty());
    EXPECT_EQ(host.requestCount(), 1);
}

TEST(SncfStationsApi, failures)
{
    FakeWebHost host;
    SncfStationsApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    host.setReply("GET", kPath, WebReply::json({{"message", "no token"}}, 401));
    EXPECT_EQ(test::failureOf<ServiceError>(api.search(u"Rennes"_s)),
              "Recherche impossible (code 401) : accès non autorisé. Vérifiez la clé SNCF dans " +
                  test::settingsFile() + ".");
    // A 200 answer that is not JSON fails as unreadable rather than giving an empty list.
    host.setReply("GET", kPath, WebReply::raw("nope", 200, "text/plain"));
    EXPECT_EQ(test::failureOf<ServiceError>(api.search(u"Rennes"_s)),
              "Recherche impossible : réponse illisible. Vérifiez la clé SNCF dans " +
                  test::settingsFile() + ".");
}

TEST(SncfStationsApi, overTls)
{
    FakeWebHost host(FakeWebHost::Security::tls);
    ASSERT_TRUE(host.isListening());
    host.setReply(
        "GET", kPath,
        WebReply::json(
            {{"places",
              {{{"id", "stop_area:A"}, {"name", "A"}, {"embedded_type", "stop_area"}}}}}));
    SncfStationsApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    EXPECT_EQ(awaitTask(api.search(u"A"_s)), (QList<StationCandidate>{{u"stop_area:A"_s, u"A"_s}}));
}

} // namespace
} // namespace vp
