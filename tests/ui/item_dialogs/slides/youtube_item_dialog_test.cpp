// The video-channel dialog: the count kept within 1..5, its entries and note, the identifier
// required and trimmed, and the item the player gets with the Google key.
#include "support/dialog_services.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/slides/youtube_item_dialog.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Builds a stored channel slide with the given count. The extra holds a "legacy" flag so the test
// can show that saving drops it.
PlaylistItem storedChannel(std::optional<int> count)
{
    PlaylistItem item =
        PlaylistItem::youtube(test::dummyApiKeys(), {.id = u"yt-1"_s,
                                                     .durationSec = 30,
                                                     .youtubeChannelId = u"UCabc"_s,
                                                     .youtubeChannelLabel = u"Notre chaîne"_s});
    // A count of nullopt stands for a slide saved with no count at all.
    item.youtubeVideoCount = count;
    item.extra = Json{{"legacy", true}};
    return item;
}

class YoutubeItemDialogTest : public ::testing::Test
{
  protected:
    std::unique_ptr<AppServices> services = test::dialogServices();
    DialogRegistry dialogs = test::itemDialogs(*services);
};

TEST_F(YoutubeItemDialogTest, EdgeCasesGiveTheItemThePlayerReads)
{
    // When canSave is false, the json is never read and the dialog is cancelled instead.
    // labelAbsent asks for a check that the label is absent on the item, even though the JSON
    // writes it as an empty string.
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::function<void(test::ItemDialogDriver &)> act;
        // The entry shown once opened.
        QString shownCount;
        bool canSave;
        const char *json;
        bool labelAbsent = false;
    };
    const auto nothing = [](test::ItemDialogDriver &) {};
    // Stored counts of 0 or none open as 1, and 9 opens as 5. A new item saves 20 seconds, while a
    // blank identifier cannot be saved.
    const Case cases[] = {
        {"new item", std::nullopt, nothing, u"1 (la plus récente)"_s, false, ""},
        {"identifier of blanks", std::nullopt,
         [](test::ItemDialogDriver &d) { d.type(u"youtubeChannelIdField"_s, u"   "_s); },
         u"1 (la plus récente)"_s, false, ""},
        {"identifier trimmed, no name", std::nullopt,
         [](test::ItemDialogDriver &d) {
             d.type(u"youtubeChannelIdField"_s, u"  UCxyz  "_s);
             d.type(u"youtubeChannelLabelField"_s, u"  "_s);
         },
         u"1 (la plus récente)"_s, true,
         R"({"id":"","type":"youtube","durationSec":20,"youtubeChannelId":"UCxyz","youtubeChannelLabel":"","youtubeVideoCount":1,"apiKey":"dummy-google"})",
         true},
        {"count 0 opens as 1", storedChannel(0), nothing, u"1 (la plus récente)"_s, true,
         R"({"id":"yt-1","type":"youtube","durationSec":30,"youtubeChannelId":"UCabc","youtubeChannelLabel":"Notre chaîne","youtubeVideoCount":1,"apiKey":"dummy-google"})"},
        {"count 9 opens as 5", storedChannel(9), nothing, u"5 dernières vidéos"_s, true,
         R"({"id":"yt-1","type":"youtube","durationSec":30,"youtubeChannelId":"UCabc","youtubeChannelLabel":"Notre chaîne","youtubeVideoCount":5,"apiKey":"dummy-google"})"},
        {"no count opens as 1", storedChannel(std::nullopt), nothing, u"1 (la plus récente)"_s,
         true,
         R"({"id":"yt-1","type":"youtube","durationSec":30,"youtubeChannelId":"UCabc","youtubeChannelLabel":"Notre chaîne","youtubeVideoCount":1,"apiKey":"dummy-google"})"},
        {"count chosen", storedChannel(2),
         [](test::ItemDialogDriver &d) {
             // Index 3 is the "4 dernières vidéos" entry, so the saved count is 4.
             d.find<QComboBox>(u"youtubeVideoCount"_s)->setCurrentIndex(3);
         },
         u"2 dernières vidéos"_s, true,
         R"({"id":"yt-1","type":"youtube","durationSec":30,"youtubeChannelId":"UCabc","youtubeChannelLabel":"Notre chaîne","youtubeVideoCount":4,"apiKey":"dummy-google"})"},
    };
    for (const Case &c : cases) {
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, KindId::youtube, c.initial);
        // The count shown is checked before the action, so "count chosen" still shows its stored
        // 2.
        EXPECT_EQ(driver.find<QComboBox>(u"youtubeVideoCount"_s)->currentText(), c.shownCount)
            << c.name;
        c.act(driver);
        EXPECT_EQ(driver.find<QPushButton>(u"saveButton"_s)->isEnabled(), c.canSave) << c.name;
        // An unsavable form is cancelled, and its result is read so that each case ends with its
        // dialog closed.
        if (!c.canSave) {
            driver.press(u"cancelButton"_s);
            driver.result();
            continue;
        }
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->toJson(services->apiKeys).dump(), Json::parse(c.json).dump()) << c.name;
        // Saving always leaves the extra empty, even for stored slides that had one.
        EXPECT_EQ(item->extra, Json::object()) << c.name;
        if (c.labelAbsent) {
            // A blank name is trimmed away and kept as absent on the item.
            EXPECT_EQ(item->youtubeChannelLabel, std::nullopt) << c.name;
        }
    }
}

TEST_F(YoutubeItemDialogTest, EntriesAndNoteFollowTheCount)
{
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::youtube, std::nullopt);
    auto *count = driver.find<QComboBox>(u"youtubeVideoCount"_s);
    const QStringList entries{u"1 (la plus récente)"_s, u"2 dernières vidéos"_s,
                              u"3 dernières vidéos"_s, u"4 dernières vidéos"_s,
                              u"5 dernières vidéos"_s};
    // Exactly five entries, counts 1 to 5 in order.
    ASSERT_EQ(count->count(), entries.size());
    for (int i = 0; i < entries.size(); ++i)
        EXPECT_EQ(count->itemText(i), entries[i]);
    EXPECT_EQ(driver.find<QLabel>(u"durationLabel"_s)->text(), u"Durée à l'écran (secondes)"_s);

    auto *note = driver.find<QLabel>(u"youtubeNote"_s);
    // The note's spaces are replaced by non-breaking ones before comparing, so the check follows
    // the text shown on screen.
    EXPECT_EQ(note->text(), withNonBreakingSpaces(
                                u"Affiche la dernière vidéo publiée par la chaîne, mise à jour "
                                "automatiquement par l'écran — pas besoin de renvoyer le programme "
                                "pour la garder à jour."_s));
    // Index 2 is the three-video entry, and the note changes to describe rotating among three
    // videos.
    count->setCurrentIndex(2);
    EXPECT_EQ(
        note->text(),
        withNonBreakingSpaces(u"Fait tourner l'affichage parmi les 3 dernières vidéos de la chaîne "
                              "(une différente à chaque passage), mises à jour automatiquement par "
                              "l'écran."_s));
    // Cancel closes the dialog, and its result is read only so that the dialog is closed before
    // the test ends.
    driver.press(u"cancelButton"_s);
    driver.result();
}

} // namespace
} // namespace vp
