// The news-feed dialog: which choice an item opens on, what each choice saves, and the custom
// fields kept while a preset is chosen.
#include "models/rss_preset.h"
#include "support/dialog_services.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// A stored feed with a 40 s duration, used to see which radio row a given address opens on.
PlaylistItem storedFeed(const QString &url, const QString &label)
{
    return PlaylistItem::rss(
        {.id = u"feed-1"_s, .durationSec = 40, .feedUrl = url, .feedLabel = label});
}

class RssItemDialogTest : public ::testing::Test
{
  protected:
    std::unique_ptr<AppServices> services = test::dialogServices();
    DialogRegistry dialogs = test::itemDialogs(*services);
};

TEST_F(RssItemDialogTest, ChoiceOnOpeningAndWhatIsSaved)
{
    // "BFM TV - Santé", the fourth preset.
    const RssPreset &health = rssPresets().at(3);
    // Stops the test early if the list changes, because later cases depend on index 3 and its
    // exact address.
    ASSERT_EQ(health.url, u"https://www.bfmtv.com/rss/sante/"_s);
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::function<void(test::ItemDialogDriver &)> act;
        // The radio row chosen and what the custom fields show, before `act`.
        QString chosen;
        QString shownUrl;
        QString shownLabel;
        bool canSave;
        // The item the player gets; empty when the dialog cannot be saved.
        const char *json;
    };
    const auto nothing = [](test::ItemDialogDriver &) {};
    // Traced: an address of blanks cannot be saved. A trimmed custom address with a blank name
    // saves the default label "Actualités". Only an exact match of a preset's address opens on
    // that preset, and it saves the preset's label rather than the stored one. A difference in
    // case or a missing final slash opens as a custom link. Switching a preset item to custom
    // keeps none of its label, so the default is saved.
    const Case cases[] = {
        {"new item", std::nullopt, nothing, u"feedCustom"_s, u""_s, u""_s, false, ""},
        {"address of blanks", std::nullopt,
         [](test::ItemDialogDriver &d) { d.type(u"feedUrlField"_s, u"   "_s); }, u"feedCustom"_s,
         u""_s, u""_s, false, ""},
        {"custom address trimmed, blank name", std::nullopt,
         [](test::ItemDialogDriver &d) {
             d.type(u"feedUrlField"_s, u"  exemple.fr/flux  "_s);
             d.type(u"feedLabelField"_s, u"   "_s);
         },
         u"feedCustom"_s, u""_s, u""_s, true,
         R"({"id":"","type":"rss","durationSec":15,"feedUrl":"exemple.fr/flux","feedLabel":"Actualités"})"},
        {"preset chosen on a new item", std::nullopt,
         [](test::ItemDialogDriver &d) { d.press(u"feedPreset_0"_s); }, u"feedCustom"_s, u""_s,
         u""_s, true,
         R"j({"id":"","type":"rss","durationSec":15,"feedUrl":"https://news.google.com/rss?hl=fr&gl=FR&ceid=FR:fr","feedLabel":"Actualités France (Google News)"})j"},
        {"stored preset saves the preset's label", storedFeed(health.url, u"Mon flux santé"_s),
         nothing, u"feedPreset_3"_s, u""_s, u""_s, true,
         R"({"id":"feed-1","type":"rss","durationSec":40,"feedUrl":"https://www.bfmtv.com/rss/sante/","feedLabel":"BFM TV - Santé"})"},
        {"other case is a custom link",
         storedFeed(u"HTTPS://www.bfmtv.com/rss/sante/"_s, u"Santé"_s), nothing, u"feedCustom"_s,
         u"HTTPS://www.bfmtv.com/rss/sante/"_s, u"Santé"_s, true,
         R"({"id":"feed-1","type":"rss","durationSec":40,"feedUrl":"HTTPS://www.bfmtv.com/rss/sante/","feedLabel":"Santé"})"},
        {"no final slash is a custom link", storedFeed(u"https://www.bfmtv.com/rss/sante"_s, u""_s),
         nothing, u"feedCustom"_s, u"https://www.bfmtv.com/rss/sante"_s, u""_s, true,
         R"({"id":"feed-1","type":"rss","durationSec":40,"feedUrl":"https://www.bfmtv.com/rss/sante","feedLabel":"Actualités"})"},
        {"stored preset switched to a custom link", storedFeed(health.url, u"x"_s),
         [](test::ItemDialogDriver &d) {
             d.press(u"feedCustom"_s);
             d.type(u"feedUrlField"_s, u"https://exemple.fr/rss"_s);
         },
         u"feedPreset_3"_s, u""_s, u""_s, true,
         R"({"id":"feed-1","type":"rss","durationSec":40,"feedUrl":"https://exemple.fr/rss","feedLabel":"Actualités"})"},
    };
    // A fresh driver for each case, so no dialog state carries over.
    for (const Case &c : cases) {
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, KindId::rss, c.initial);
        EXPECT_TRUE(driver.find<QRadioButton>(c.chosen)->isChecked()) << c.name;
        EXPECT_EQ(driver.find<QLineEdit>(u"feedUrlField"_s)->text(), c.shownUrl) << c.name;
        EXPECT_EQ(driver.find<QLineEdit>(u"feedLabelField"_s)->text(), c.shownLabel) << c.name;
        c.act(driver);
        auto *save = driver.find<QPushButton>(u"saveButton"_s);
        EXPECT_EQ(save->isEnabled(), c.canSave) << c.name;
        // An unsavable dialog is closed by cancelling, which must give no item.
        if (!c.canSave) {
            driver.press(u"cancelButton"_s);
            EXPECT_EQ(driver.result(), std::nullopt);
            continue;
        }
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->toJson(services->apiKeys).dump(), Json::parse(c.json).dump()) << c.name;
    }
}

TEST_F(RssItemDialogTest, PresetsListedInOrderThenTheCustomLink)
{
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::rss, std::nullopt);
    const QList<QRadioButton *> rows = driver.dialog()->findChildren<QRadioButton *>();
    // One radio row per preset plus one for the custom link, which comes last.
    ASSERT_EQ(rows.size(), rssPresets().size() + 1);
    for (int i = 0; i < rssPresets().size(); ++i)
        EXPECT_EQ(rows[i]->text(), rssPresets()[i].label);
    EXPECT_EQ(rows.last()->text(), u"Lien personnalisé"_s);
    driver.press(u"cancelButton"_s);
    // Lets the cancelled dialog finish; its value is not checked here.
    driver.result();
}

// Text typed in the custom fields survives choosing a preset. Returning to the custom link shows
// it again, and the save uses the typed label.
TEST_F(RssItemDialogTest, PresetHidesTheCustomFieldsWithoutClearingThem)
{
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::rss, std::nullopt);
    auto *fields = driver.find<QWidget>(u"customFeedFields"_s);
    EXPECT_TRUE(fields->isVisible());
    driver.type(u"feedUrlField"_s, u"https://exemple.fr/rss"_s);
    driver.type(u"feedLabelField"_s, u"Local"_s);
    driver.press(u"feedPreset_5"_s);
    EXPECT_FALSE(fields->isVisible());
    driver.press(u"feedCustom"_s);
    EXPECT_TRUE(fields->isVisible());
    EXPECT_EQ(driver.find<QLineEdit>(u"feedUrlField"_s)->text(), u"https://exemple.fr/rss"_s);
    EXPECT_EQ(driver.find<QLineEdit>(u"feedLabelField"_s)->text(), u"Local"_s);
    driver.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = driver.result();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->feedLabel, u"Local"_s);
}

} // namespace
} // namespace vp
