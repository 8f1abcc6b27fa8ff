// The web-page dialog: the address the player opens, the line that shows it, and touch mode with
// its duration, label and note.
#include "support/dialog_services.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/slides/html_item_dialog.h"
#include "ui/kit/switch_row.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

TEST(HtmlAddressTest, NormalisedAddresses)
{
    const std::pair<QString, std::optional<QString>> cases[] = {
        {u""_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {u"exemple.fr"_s, u"https://exemple.fr"_s},
        {u"  exemple.fr/menu  "_s, u"https://exemple.fr/menu"_s},
        {u"http://exemple.fr"_s, u"http://exemple.fr"_s},
        {u" https://exemple.fr "_s, u"https://exemple.fr"_s},
        // A scheme in capitals is kept as typed, not doubled.
        {u"HTTPS://exemple.fr"_s, u"HTTPS://exemple.fr"_s},
        {u"Http://exemple.fr"_s, u"Http://exemple.fr"_s},
        {u"ftp://exemple.fr"_s, u"https://ftp://exemple.fr"_s},
        {u"httpexemple.fr"_s, u"https://httpexemple.fr"_s},
    };
    // The typed text is streamed into each failure so that a failing case can be told apart.
    for (const auto &[typed, expected] : cases)
        EXPECT_EQ(HtmlItemDialog::normalizedUrl(typed), expected) << typed.toStdString();
}

class HtmlItemDialogTest : public ::testing::Test
{
  protected:
    std::unique_ptr<AppServices> services = test::dialogServices();
    // `dialogs` is built from `*services`, so it must stay declared after `services`; members are
    // initialised in declaration order.
    DialogRegistry dialogs = test::itemDialogs(*services);
};

void toggleTouch(test::ItemDialogDriver &d)
{
    // The click goes to the row's toggle, as a user's would, so the dialog reacts as it does on
    // screen.
    d.find<SwitchRow>(u"htmlInteractive"_s)->toggle()->click();
}

TEST_F(HtmlItemDialogTest, EdgeCasesGiveTheItemThePlayerReads)
{
    // A stored touch page with 300 s, used to check that switching touch off keeps the address and
    // duration.
    PlaylistItem touch = PlaylistItem::html({.id = u"web-1"_s,
                                             .durationSec = 300,
                                             .url = u"https://kiosque.fr"_s,
                                             .htmlInteractive = true});
    // Saving must drop this unknown field; every case checks below that `extra` is empty.
    touch.extra = Json{{"legacy", 1}};
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        // Typed, in this order, when not empty; then the touch switch flipped `flips` times.
        QString address;
        QString duration;
        int flips;
        // The line under the address ("" when hidden) and the duration text before saving.
        QString opensAs;
        QString shownDuration;
        const char *json;
    };
    // The default duration is 15; turning touch on raises exactly 15 (after trimming) to 300, and
    // turning it off again does not lower it back. The "opens as" line shows only when a scheme
    // was added.
    const Case cases[] = {
        {"without scheme", std::nullopt, u" exemple.fr "_s, u""_s, 0,
         u"Sera ouvert comme : https://exemple.fr"_s, u"15"_s,
         R"({"id":"","type":"html","durationSec":15,"url":"https://exemple.fr"})"},
        {"http kept", std::nullopt, u"http://exemple.fr"_s, u""_s, 0, u""_s, u"15"_s,
         R"({"id":"","type":"html","durationSec":15,"url":"http://exemple.fr"})"},
        {"capital scheme kept", std::nullopt, u"HTTPS://exemple.fr"_s, u""_s, 0, u""_s, u"15"_s,
         R"({"id":"","type":"html","durationSec":15,"url":"HTTPS://exemple.fr"})"},
        {"touch on turns 15 into 300", std::nullopt, u"https://exemple.fr"_s, u""_s, 1, u""_s,
         u"300"_s,
         R"({"id":"","type":"html","durationSec":300,"url":"https://exemple.fr","htmlInteractive":true})"},
        {"15 with blanks counts as 15", std::nullopt, u"https://exemple.fr"_s, u" 15 "_s, 1, u""_s,
         u"300"_s,
         R"({"id":"","type":"html","durationSec":300,"url":"https://exemple.fr","htmlInteractive":true})"},
        {"touch on keeps another duration", std::nullopt, u"https://exemple.fr"_s, u"60"_s, 1,
         u""_s, u"60"_s,
         R"({"id":"","type":"html","durationSec":60,"url":"https://exemple.fr","htmlInteractive":true})"},
        {"touch on then off keeps 300", std::nullopt, u"https://exemple.fr"_s, u""_s, 2, u""_s,
         u"300"_s, R"({"id":"","type":"html","durationSec":300,"url":"https://exemple.fr"})"},
        {"stored touch page switched off", touch, u""_s, u""_s, 1, u""_s, u"300"_s,
         R"({"id":"web-1","type":"html","durationSec":300,"url":"https://kiosque.fr"})"},
    };
    for (const Case &c : cases) {
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, KindId::html, c.initial);
        // Empty strings skip typing, so the dialog's own or stored values stay.
        if (!c.address.isEmpty()) driver.type(u"urlField"_s, c.address);
        if (!c.duration.isEmpty()) driver.type(u"durationField"_s, c.duration);
        for (int i = 0; i < c.flips; ++i)
            toggleTouch(driver);
        auto *line = driver.find<QLabel>(u"opensAs"_s);
        // A hidden line counts as "", so a case can expect the line to be absent.
        EXPECT_EQ(line->isVisible() ? line->text() : QString(), c.opensAs) << c.name;
        // The shown duration is checked before saving, which proves the change to 300 happens in
        // the form and not at save time.
        EXPECT_EQ(driver.find<QLineEdit>(u"durationField"_s)->text(), c.shownDuration) << c.name;
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->toJson(services->apiKeys).dump(), Json::parse(c.json).dump()) << c.name;
        // Holds for the stored page too: its "legacy" field is not carried into the saved item.
        EXPECT_EQ(item->extra, Json::object()) << c.name;
    }
}

TEST_F(HtmlItemDialogTest, BlankAddressCannotBeSaved)
{
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::html, std::nullopt);
    auto *save = driver.find<QPushButton>(u"saveButton"_s);
    // A new dialog starts with an empty address, so Save is off.
    EXPECT_FALSE(save->isEnabled());
    driver.type(u"urlField"_s, u"   "_s);
    EXPECT_FALSE(save->isEnabled());
    // Blanks give no address, so there is nothing to show as "opens as".
    EXPECT_FALSE(driver.find<QLabel>(u"opensAs"_s)->isVisible());
    driver.type(u"urlField"_s, u"a"_s);
    EXPECT_TRUE(save->isEnabled());
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(HtmlItemDialogTest, TouchModeChangesTheDurationLabelAndNote)
{
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::html, std::nullopt);
    auto *label = driver.find<QLabel>(u"durationLabel"_s);
    auto *note = driver.find<QLabel>(u"htmlNote"_s);
    EXPECT_EQ(label->text(), u"Durée (secondes)"_s);
    EXPECT_TRUE(note->text().startsWith(u"Affichée plein écran sur l'écran ;"_s));
    toggleTouch(driver);
    EXPECT_EQ(label->text(), u"Recharger après (secondes sans contact)"_s);
    EXPECT_TRUE(note->text().startsWith(u"Tant que quelqu'un touche l'écran,"_s));
    // The note is written with French spacing, so the expected fragment gets the same non-breaking
    // spaces before the comparison.
    EXPECT_TRUE(note->text().contains(withNonBreakingSpaces(u"(300s = 5 min conseillé)"_s)));
    toggleTouch(driver);
    EXPECT_EQ(label->text(), u"Durée (secondes)"_s);
    driver.press(u"cancelButton"_s);
    // The result is read only to close the cancelled dialog; its value is not checked.
    driver.result();
}

} // namespace
} // namespace vp
