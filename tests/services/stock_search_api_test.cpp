/*
 * Checks the symbol search against a fake web host. The trimmed query goes out as symbol with the
 * key as apikey, and each entry of the data array with a non-empty symbol becomes a candidate.
 * Failures are checked both as error objects inside the body and as HTTP statuses, and each gives
 * its own French message. A quota hit gives the shared-quota text.
 */
#include "services/http/stock_search_api.h"
#include "support/lookup_fixture.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

using test::awaitTask;
using test::FakeWebHost;
using test::WebReply;

const QString kPath = QStringLiteral("/symbol_search");
// The common start of both quota messages. An error given in the body adds advice to it, while an
// HTTP 429 simply ends it with a full stop.
const std::string kQuota =
    "Quota gratuit Twelve Data atteint (800 recherches/consultations de cours par jour, ou 8 par "
    "minute, partagées entre tous les écrans). Réessayez dans quelques instants";

TEST(StockSearchApi, sendsTheQueryAndReadsTheSymbols)
{
    FakeWebHost host;
    // The third candidate field takes the country when present and falls back to the exchange. So
    // AIR gives France, BTC/EUR gives Binance and XYZ gives nothing, while the entry with an empty
    // symbol is dropped.
    host.setReply("GET", kPath,
                  WebReply::json({{"data",
                                   {{{"symbol", "AIR"},
                                     {"instrument_name", "Airbus SE"},
                                     {"exchange", "Euronext"},
                                     {"country", "France"}},
                                    {{"symbol", "BTC/EUR"}, {"exchange", "Binance"}},
                                    {{"symbol", ""}, {"country", "France"}},
                                    {{"symbol", "XYZ"}, {"instrument_name", "Xyz"}}}},
                                  {"status", "ok"}}));
    StockSearchApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    const QList<StockCandidate> expected = {{u"AIR"_s, u"Airbus SE"_s, u"France"_s},
                                            {u"BTC/EUR"_s, {}, u"Binance"_s},
                                            {u"XYZ"_s, u"Xyz"_s, {}}};
    EXPECT_EQ(awaitTask(api.search(u" AIR+é&# "_s)), expected);
    EXPECT_EQ(host.lastRequest().path, kPath);
    EXPECT_EQ(host.lastRequest().queryValue("symbol"), "AIR+é&#");
    EXPECT_EQ(host.lastRequest().queryValue("apikey"), "td-DUMMY-key-0002");

    // A top-level array instead of an object yields an empty list, not a failure. The blank search
    // after it sends no request, hence a count of 2.
    host.setReply("GET", kPath, WebReply::json(Json::array({{{"symbol", "AIR"}}})));
    EXPECT_TRUE(awaitTask(api.search(u"AIR"_s)).isEmpty());
    EXPECT_TRUE(awaitTask(api.search(u"   "_s)).isEmpty());
    EXPECT_EQ(host.requestCount(), 2);
}

TEST(StockSearchApi, failures)
{
    const std::string file = test::settingsFile();
    const struct
    {
        const char *name;
        WebReply reply;
        std::string text;
    } cases[] = {
        {"answered quota", WebReply::json({{"status", "error"}, {"code", 429}}),
         kQuota + ", ou limitez le nombre de recherches et d'items \"bourse\" en attendant."},
        {"answered error", WebReply::json({{"status", "error"}, {"code", 401}}),
         "Recherche impossible : la clé Twelve Data semble invalide, ou le titre recherché est "
         "incorrect. Vérifiez la clé dans " +
             file + "."},
        {"status 401", WebReply::json({}, 401),
         "Recherche impossible (code 401) : la clé Twelve Data semble invalide. Vérifiez-la "
         "dans " +
             file + "."},
        {"status 403", WebReply::json({}, 403),
         "Recherche impossible (code 403) : la clé Twelve Data semble invalide. Vérifiez-la "
         "dans " +
             file + "."},
        {"status 429", WebReply::json({{"status", "error"}, {"code", 429}}, 429), kQuota + "."},
        {"status 404", WebReply::json({}, 404),
         "Recherche impossible (code 404) : ressource introuvable. Vérifiez la clé Twelve Data "
         "dans " +
             file + "."},
        {"not JSON", WebReply::raw("{", 200),
         "Recherche impossible : réponse illisible. Vérifiez la clé Twelve Data dans " + file +
             "."},
    };
    FakeWebHost host;
    StockSearchApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    for (const auto &c : cases) {
        host.setReply("GET", kPath, c.reply);
        EXPECT_EQ(test::failureOf<ServiceError>(api.search(u"AIR"_s)), c.text) << c.name;
    }
}

TEST(StockSearchApi, overTls)
{
    FakeWebHost host(FakeWebHost::Security::tls);
    ASSERT_TRUE(host.isListening());
    host.setReply("GET", kPath, WebReply::json({{"data", {{{"symbol", "AIR"}}}}}));
    StockSearchApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    EXPECT_EQ(awaitTask(api.search(u"AIR"_s)), (QList<StockCandidate>{{u"AIR"_s, {}, {}}}));
}

} // namespace
} // namespace vp
