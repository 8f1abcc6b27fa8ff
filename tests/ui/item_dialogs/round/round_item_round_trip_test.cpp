// The round clock and the round weather, added from the round catalogue of the editor and sent
// to a player.
#include "app_services.h"
#include "support/editor_round_trip.h"
#include "support/fake_services.h"
#include "support/lookup_fixture.h"
#include "ui/item_dialogs/item_dialogs.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Adds each of the two round items through the editor with fake services, driving its dialog with
// the row's own steps, and checks that the editor sends it with the expected JSON and no files.
// One set of services and one dialog registry serve both rows in turn.
TEST(RoundItemRoundTrip, AddedFromTheRoundCatalogueAndSent)
{
    struct Row
    {
        KindId choice;
        test::DialogSteps steps;
        Json expected;
    };
    // The clock row types only a label, so its 15-second duration and every other round setting
    // are the dialog's defaults. The weather row types the city "Brest" and 20 seconds, and the
    // saved city reads "Brest,FR".
    const Row rows[] = {
        {KindId::roundClock,
         [](test::ItemDialogDriver &d) {
             d.type(u"labelField"_s, u"Chez Paul"_s);
             d.press(u"saveButton"_s);
         },
         Json::parse(R"({"type":"round_clock","round":{"style":"analog",
             "numerals":"all","bg":"#0E2740","ink":"#FFFFFF","accent":"#F4B331","showDate":true,
             "showSeconds":true,"showLogo":false,"label":"Chez Paul"},"durationSec":15})")},
        {KindId::roundWeather,
         [](test::ItemDialogDriver &d) {
             d.type(u"cityField"_s, u"Brest"_s);
             d.type(u"durationField"_s, u"20"_s);
             d.press(u"saveButton"_s);
         },
         Json::parse(R"({"type":"round_weather","round":{"city":"Brest,FR",
             "apiKey":"owm-DUMMY-key-0001"},"durationSec":20})")},
    };
    test::FakeWebHost host;
    std::unique_ptr<AppServices> services = test::fakeServices();
    // The keys are built from the fake host's setting and are in place before the dialogs are
    // registered with these services.
    services->apiKeys = test::lookupKeys(host.hostSetting());
    DialogRegistry dialogs;
    registerItemDialogs(dialogs, *services);
    for (const Row &row : rows) {
        const test::RoundTrip sent =
            test::addThroughEditor(*services, dialogs, row.choice, row.steps, {.round = true});
        // A failed send ends the whole test here, since the JSON and file checks mean nothing
        // without it.
        ASSERT_TRUE(sent.sent);
        EXPECT_TRUE(test::sameItemJson(sent.itemJson, row.expected));
        // Neither round item carries a file, so the sent list stays empty.
        EXPECT_TRUE(sent.files.isEmpty());
    }
}

} // namespace
} // namespace vp
