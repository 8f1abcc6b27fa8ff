// The horoscope dialog, which only edits: duration and theme changed, the rest rebuilt with the
// translation key, and its registry entry.
#include "support/dialog_services.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/lookups/horoscope_item_dialog.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

TEST(HoroscopeItemDialogTest, EditsDurationAndThemeOnly)
{
    std::unique_ptr<AppServices> services = test::dialogServices();
    DialogRegistry dialogs = test::itemDialogs(*services);

    PlaylistItem stored = PlaylistItem::horoscope(test::dummyApiKeys(), {.id = u"h-1"_s});
    stored.apiKey = u"old-translation-key"_s;
    stored.extra = Json{{"signs", "all"}, {"_local", 1}};
    // Two variants of the stored item: one with no duration and one with a theme the dialog does
    // not offer.
    PlaylistItem noDuration = stored;
    noDuration.durationSec.reset();
    PlaylistItem otherTheme = stored;
    otherTheme.theme = u"blue"_s;

    struct Case
    {
        const char *name;
        PlaylistItem initial;
        std::function<void(test::ItemDialogDriver &)> act;
        QString durationShown;
        QString themeShown;
        const char *json;
    };
    const auto nothing = [](test::ItemDialogDriver &) {};
    // Traced: the stored item saves unchanged at 15 s, and an item without a duration opens and
    // saves with 25. Typing "-3" still leaves save enabled, and the item saves 25 s, so an invalid
    // duration falls back to 25.
    const Case cases[] = {
        {"saved at once", stored, nothing, u"15"_s, u"themeDark"_s,
         R"({"id":"h-1","type":"horoscope","durationSec":15,"apiKey":"dummy-translation"})"},
        {"no duration opens with 25", noDuration, nothing, u"25"_s, u"themeDark"_s,
         R"({"id":"h-1","type":"horoscope","durationSec":25,"apiKey":"dummy-translation"})"},
        {"other theme opens dark, Clair saves light", otherTheme,
         [](test::ItemDialogDriver &d) {
             d.press(u"themeLight"_s);
             d.type(u"durationField"_s, u"-3"_s);
         },
         u"15"_s, u"themeDark"_s,
         R"({"id":"h-1","type":"horoscope","durationSec":25,"apiKey":"dummy-translation","theme":"light"})"},
    };
    for (const Case &c : cases) {
        test::ItemDialogDriver driver;
        // Opened through `dialogs.open` with the stored item, since the dialog only edits.
        driver.open(
            [&](QWidget *window) { return dialogs.open(window, KindId::horoscope, c.initial); });
        EXPECT_EQ(driver.find<QLabel>(u"dialogTitle"_s)->text(), u"Modifier l'horoscope"_s);
        auto *save = driver.find<QPushButton>(u"saveButton"_s);
        EXPECT_EQ(save->text(), u"Enregistrer"_s);
        EXPECT_EQ(driver.find<QLineEdit>(u"durationField"_s)->text(), c.durationShown) << c.name;
        EXPECT_TRUE(driver.find<QToolButton>(c.themeShown)->isChecked()) << c.name;
        c.act(driver);
        EXPECT_TRUE(save->isEnabled()) << c.name;
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->toJson(services->apiKeys).dump(), Json::parse(c.json).dump()) << c.name;
        // Whatever key the stored item held, the saved item carries the services' translation key.
        EXPECT_EQ(item->apiKey, u"dummy-translation"_s) << c.name;
        EXPECT_EQ(item->extra, Json::object()) << c.name;
    }
}

TEST(HoroscopeItemDialogTest, NoteAndWaysOut)
{
    std::unique_ptr<AppServices> services = test::dialogServices();
    DialogRegistry dialogs = test::itemDialogs(*services);
    const PlaylistItem stored = PlaylistItem::horoscope(services->apiKeys, {.id = u"h-1"_s});
    test::ItemDialogDriver driver;
    driver.open([&](QWidget *window) { return dialogs.open(window, KindId::horoscope, stored); });
    // The expected prefix goes through `withNonBreakingSpaces`, so it matches the spacing the
    // label's text uses.
    EXPECT_TRUE(driver.find<QLabel>(u"greyNote"_s)
                    ->text()
                    .startsWith(withNonBreakingSpaces(u"✨ Affiche les 12 signes"_s)));
    EXPECT_EQ(driver.dialog()->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Escape closes the dialog with no item.
    driver.pressEscape();
    EXPECT_EQ(driver.result(), std::nullopt);
}

} // namespace
} // namespace vp
