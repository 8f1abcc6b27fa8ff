// A stock quote and a finance board taken the whole road: added from the editor's catalogue or
// edited from their tile, through their dialogs with the symbol search answered by a fake
// market-data service, saved and sent to a fake player.
#include "support/editor_round_trip.h"
#include "support/info_module_item.h"
#include "support/qstring_printers.h"
#include "support/search_dialog_fixture.h"

#include <gtest/gtest.h>

#include <variant>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

class StockFinanceRoundTripTest : public test::SearchDialogFixture
{
};

// Searches `queryName` for anything and picks the first hit.
void pickFirstHit(test::ItemDialogDriver &d, const QString &queryName)
{
    d.type(queryName, u"airbus"_s);
    d.press(u"searchButton"_s);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return d.dialog()->findChild<ListRow *>(u"searchHit0"_s) != nullptr; }, 3000));
    d.press(u"searchHit0"_s);
}

TEST_F(StockFinanceRoundTripTest, ThePlayerGetsTheItemsAsTheDialogsSavedThem)
{
    services->apiKeys.photoApiKey = u"photo-DUMMY-key-0006"_s;
    host.setReply(
        "GET", "/symbol_search",
        test::WebReply::json(
            {{"data",
              {{{"symbol", "AIR.PA"}, {"instrument_name", "Airbus SE"}, {"country", "France"}}}},
             {"status", "ok"}}));
    struct Case
    {
        const char *name;
        // A catalogue entry to add, or a stored item to edit.
        std::variant<KindId, PlaylistItem> start;
        test::DialogSteps steps;
        const char *json;
    };
    const Case cases[] = {
        {"stock quote added", KindId::stock,
         [](test::ItemDialogDriver &d) {
             pickFirstHit(d, u"stockQuery"_s);
             d.press(u"customTextColor"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"stock","durationSec":10,"stockSymbol":"AIR.PA","stockLabel":"Airbus SE","apiKey":"td-DUMMY-key-0002","photoApiKey":"photo-DUMMY-key-0006","textColor":"#FFFFFF"})"},
        {"finance board added", KindId::finance,
         [](test::ItemDialogDriver &d) {
             pickFirstHit(d, u"financeQuery"_s);
             d.press(u"crypto_SOL"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"finance","finance":{"title":"Marchés du jour","stocks":[{"symbol":"AIR.PA","label":"Airbus SE"}],"currencies":["USD","GBP","CHF","JPY"],"crypto":["BTC","ETH"],"theme":"dark","apiKey":"td-DUMMY-key-0002"},"durationSec":20})"},
        {"finance board edited",
         test::infoModule(u"finance"_s, R"({"base":"GBP","currencies":["usd","gbp"],"later":1})",
                          R"({"headerLogo":true})"),
         [](test::ItemDialogDriver &d) {
             d.type(u"durationField"_s, u"30"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"finance","finance":{"base":"GBP","currencies":["USD"],"later":1,"apiKey":"td-DUMMY-key-0002","title":"Marchés du jour","stocks":[],"crypto":[],"theme":"dark"},"headerLogo":true,"durationSec":30})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const test::RoundTrip sent =
            std::holds_alternative<KindId>(c.start)
                ? test::addThroughEditor(*services, dialogs, std::get<KindId>(c.start), c.steps)
                : test::editThroughEditor(*services, dialogs, std::get<PlaylistItem>(c.start),
                                          c.steps);
        ASSERT_TRUE(sent.sent);
        EXPECT_TRUE(test::sameItemJson(sent.itemJson, Json::parse(c.json)));
        EXPECT_TRUE(sent.files.isEmpty());
    }
}

} // namespace
} // namespace vp
