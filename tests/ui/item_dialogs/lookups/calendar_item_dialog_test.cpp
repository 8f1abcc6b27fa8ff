// The public-calendar dialog: identifier required and trimmed, the event count read like a
// duration, the theme, and the item the player gets with the Google key.
#include "support/dialog_services.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

PlaylistItem storedCalendar(std::optional<QString> theme)
{
    PlaylistItem item =
        PlaylistItem::calendar(test::dummyApiKeys(), {.id = u"cal-1"_s,
                                                      .durationSec = 20,
                                                      .calendarId = u"club@gmail.com"_s,
                                                      .calendarLabel = u"Club"_s,
                                                      .maxEvents = 8});
    item.theme = std::move(theme);
    item.extra = Json{{"legacy", "x"}};
    return item;
}

class CalendarItemDialogTest : public ::testing::Test
{
  protected:
    std::unique_ptr<AppServices> services = test::dialogServices();
    DialogRegistry dialogs = test::itemDialogs(*services);
};

TEST_F(CalendarItemDialogTest, EdgeCasesGiveTheItemThePlayerReads)
{
    struct Case
    {
        // Label printed with each failed expectation.
        const char *name;
        // A new item gets the identifier typed with blanks around it.
        std::optional<PlaylistItem> initial;
        // Typed in the event count when not empty; the theme segment pressed when not empty.
        QString events;
        QString press;
        // The segment selected once opened, and the event count shown.
        QString themeShown;
        QString eventsShown;
        // The expected item, as serialised with the services' API keys.
        const char *json;
    };
    // Traced: "0" and "dix" both fall back to 5 events, and " 50 " is trimmed and kept as 50. A
    // new item saves 15 s. A stored "sepia" theme shows as dark, and pressing light saves "light".
    // Pressing dark on a light item drops the theme key altogether.
    const Case cases[] = {
        {"new item, defaults", std::nullopt, u""_s, u""_s, u"themeDark"_s, u"5"_s,
         R"({"id":"","type":"calendar","durationSec":15,"calendarId":"asso@gmail.com","calendarLabel":"","maxEvents":5,"apiKey":"dummy-google"})"},
        {"0 events gives 5", std::nullopt, u"0"_s, u""_s, u"themeDark"_s, u"5"_s,
         R"({"id":"","type":"calendar","durationSec":15,"calendarId":"asso@gmail.com","calendarLabel":"","maxEvents":5,"apiKey":"dummy-google"})"},
        {"letters give 5", std::nullopt, u"dix"_s, u""_s, u"themeDark"_s, u"5"_s,
         R"({"id":"","type":"calendar","durationSec":15,"calendarId":"asso@gmail.com","calendarLabel":"","maxEvents":5,"apiKey":"dummy-google"})"},
        {"50 events kept", std::nullopt, u" 50 "_s, u""_s, u"themeDark"_s, u"5"_s,
         R"({"id":"","type":"calendar","durationSec":15,"calendarId":"asso@gmail.com","calendarLabel":"","maxEvents":50,"apiKey":"dummy-google"})"},
        {"stored light item", storedCalendar(u"light"_s), u""_s, u""_s, u"themeLight"_s, u"8"_s,
         R"({"id":"cal-1","type":"calendar","durationSec":20,"calendarId":"club@gmail.com","calendarLabel":"Club","maxEvents":8,"apiKey":"dummy-google","theme":"light"})"},
        {"other theme opens dark, Clair saves light", storedCalendar(u"sepia"_s), u""_s,
         u"themeLight"_s, u"themeDark"_s, u"8"_s,
         R"({"id":"cal-1","type":"calendar","durationSec":20,"calendarId":"club@gmail.com","calendarLabel":"Club","maxEvents":8,"apiKey":"dummy-google","theme":"light"})"},
        {"Sombre saves no theme", storedCalendar(u"light"_s), u""_s, u"themeDark"_s,
         u"themeLight"_s, u"8"_s,
         R"({"id":"cal-1","type":"calendar","durationSec":20,"calendarId":"club@gmail.com","calendarLabel":"Club","maxEvents":8,"apiKey":"dummy-google"})"},
    };
    for (const Case &c : cases) {
        // A fresh driver for each case, so no dialog state carries over.
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, KindId::calendar, c.initial);
        EXPECT_TRUE(driver.find<QToolButton>(c.themeShown)->isChecked()) << c.name;
        EXPECT_EQ(driver.find<QLineEdit>(u"maxEventsField"_s)->text(), c.eventsShown) << c.name;
        // Only new items need the identifier typed; stored ones keep theirs, which the expected
        // JSON shows unchanged.
        if (!c.initial) driver.type(u"calendarIdField"_s, u"  asso@gmail.com "_s);
        if (!c.events.isEmpty()) driver.type(u"maxEventsField"_s, c.events);
        if (!c.press.isEmpty()) driver.press(c.press);
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item) << c.name;
        // Both sides go through the same dump, so the expected text is compared in the same form
        // as the item's.
        EXPECT_EQ(item->toJson(services->apiKeys).dump(), Json::parse(c.json).dump()) << c.name;
        EXPECT_EQ(item->extra, Json::object()) << c.name;
        // A blank name is no name at all, not an empty one.
        if (!c.initial) {
            EXPECT_EQ(item->calendarLabel, std::nullopt) << c.name;
        }
    }
}

// Save stays disabled while the identifier is empty or only blanks; one visible character enables
// it. The test also checks the duration label text and that no theme help label exists.
TEST_F(CalendarItemDialogTest, BlankIdentifierCannotBeSaved)
{
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::calendar, std::nullopt);
    auto *save = driver.find<QPushButton>(u"saveButton"_s);
    EXPECT_FALSE(save->isEnabled());
    driver.type(u"calendarIdField"_s, u"  "_s);
    EXPECT_FALSE(save->isEnabled());
    driver.type(u"calendarIdField"_s, u"x"_s);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(driver.find<QLabel>(u"durationLabel"_s)->text(), u"Durée à l'écran (secondes)"_s);
    EXPECT_EQ(driver.dialog()->findChild<QLabel *>(u"themeHelp"_s), nullptr);
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

} // namespace
} // namespace vp
