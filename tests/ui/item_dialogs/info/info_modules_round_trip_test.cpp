// The world clock and the day information taken the whole road, flat and round: added from the
// editor's catalogues, through their dialogs, saved and sent to a fake player.
#include "app_services.h"
#include "support/editor_round_trip.h"
#include "support/fake_services.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/item_dialogs.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// One table-driven test covers the flat and round world clocks and the flat and round day
// information. Each case passes its kind, its dialog steps and a round flag to `addThroughEditor`.
// The test then requires that the item was sent and that its JSON matches the literal according to
// `sameItemJson`. It also requires that no files went with it.
TEST(InfoModulesRoundTripTest, ThePlayerGetsTheModulesAsTheDialogsSavedThem)
{
    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
    registerItemDialogs(dialogs, *services);
    // `round` chooses the round target when the item is added through the editor.
    struct Case
    {
        KindId choice;
        bool round;
        test::DialogSteps steps;
        const char *json;
    };
    const Case cases[] = {
        {KindId::worldClock, false,
         [](test::ItemDialogDriver &d) {
             // Removing index 2 drops Pékin, and Dubai is appended, giving Paris, New York, Dubaï.
             d.press(u"removeCity_2"_s);
             d.type(u"citySearch"_s, u"dubai"_s);
             d.press(u"cityHit_0"_s);
             d.press(u"styleDigital"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"world_clock","world":{"cities":[{"name":"Paris","zone":"Europe/Paris"},{"name":"New York","zone":"America/New_York"},{"name":"Dubaï","zone":"Asia/Dubai"}],"style":"digital","numerals":"all","dayNight":true,"seconds":false,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331"},"durationSec":15})"},
        {KindId::roundWorldClock, true,
         [](test::ItemDialogDriver &d) {
             // With 3 cities at 8 seconds each, a 24-second duration shows each city once.
             d.type(u"perCityField"_s, u"8"_s);
             d.type(u"durationField"_s, u"24"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"round_world_clock","round":{"cities":[{"name":"Paris","zone":"Europe/Paris"},{"name":"New York","zone":"America/New_York"},{"name":"Pékin","zone":"Asia/Shanghai"}],"style":"analog","numerals":"all","dayNight":true,"seconds":true,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331","perCity":8,"roundLayout":"scroll"},"durationSec":24})"},
        {KindId::dayInfo, false,
         [](test::ItemDialogDriver &d) {
             // Pressing the fact box turns fact off, as `"fact":false` shows.
             d.press(u"factBox"_s);
             d.press(u"themeNavy"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"day_info","day":{"fete":true,"ephemeride":true,"quote":true,"fact":false,"rotate":false,"theme":"navy"},"durationSec":20})"},
        {KindId::roundDay, true,
         [](test::ItemDialogDriver &d) {
             d.press(u"customBgSwitch"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"round_day","round":{"fete":true,"ephemeride":false,"quote":true,"fact":true,"rotate":false,"theme":"cream","bg":"#F6E7CF"},"durationSec":20})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const test::RoundTrip sent =
            test::addThroughEditor(*services, dialogs, c.choice, c.steps, {.round = c.round});
        ASSERT_TRUE(sent.sent);
        EXPECT_TRUE(test::sameItemJson(sent.itemJson, Json::parse(c.json)));
        // None of these modules sends a file.
        EXPECT_TRUE(sent.files.isEmpty());
    }
}

} // namespace
} // namespace vp
