// The place reviews dialog: the business found with the place search, its card, the reviews per
// page and the item the player gets.
#include "support/qstring_printers.h"
#include "support/search_dialog_fixture.h"
#include "ui/kit/choice_chip.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::WebReply;

// The place text search path that the fake host answers for POST requests.
const char *const kPath = "/v1/places:searchText";

// Two hits: the first with an address and the second without, giving the two card formats the
// cases check.
WebReply bakeries()
{
    return WebReply::json({{"places",
                            {{{"id", "b-1"},
                              {"displayName", {{"text", "Boulangerie Dupont"}}},
                              {"formattedAddress", "3 rue Haute, Rennes"}},
                             {{"id", "b-2"}, {"displayName", {{"text", "Fournil du Port"}}}}}}});
}

// The stored place id "b-9" is not among the search hits, so the card can only come from the
// stored name. `perPage` overrides the 2 passed to the constructor, so a case can store 3.
PlaylistItem stored(std::optional<QString> name, std::optional<int> perPage)
{
    PlaylistItem item = PlaylistItem::googleReviews(
        {}, {.id = u"rv-1"_s, .durationSec = 18, .placeId = u"b-9"_s, .reviewsPerPage = 2});
    item.businessName = std::move(name);
    item.reviewsPerPage = perPage;
    item.extra = Json{{"legacy", 1}};
    return item;
}

class GoogleReviewsItemDialogTest : public test::SearchDialogFixture
{
  public:
    // The number of the selected chip; 0 when none or several are.
    int selectedPerPage()
    {
        // Becomes the count of the first selected chip and -1 as soon as a second one is selected;
        // for example, chips 2 and 4 selected give 2, then -1.
        int selected = 0;
        for (int count : {1, 2, 4}) {
            if (driver.find<ChoiceChip>(u"reviewsPerPage%1"_s.arg(count))->isSelected())
                selected = selected ? -1 : count;
        }
        // Turns the -1 for several selected chips into 0.
        return qMax(selected, 0);
    }
};

TEST_F(GoogleReviewsItemDialogTest, EdgeCases)
{
    // Set once; every case that searches gets the same two hits.
    host.setReply("POST", kPath, bakeries());
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        // Runs after the opening state has been checked against `perPageShown` and `cardShown`.
        std::function<void(GoogleReviewsItemDialogTest &)> act;
        // The chip selected and the card shown before `act`.
        int perPageShown;
        std::optional<QString> cardShown;
        // The item saved; empty: the dialog cannot be saved.
        const char *json;
    };
    const auto nothing = [](GoogleReviewsItemDialogTest &) {};
    // Traced: a new item shows chip 1, no card, and saves 12 s. Pressing chip 4 twice still saves
    // 4, so pressing a selected chip does not clear it. A stored item with 3 per page opens and
    // saves as 1, and a missing name shows and saves "Entreprise". Pressing Changer leaves nothing
    // to save.
    const Case cases[] = {
        {"new item", std::nullopt, nothing, 1, std::nullopt, ""},
        {"hit with its address, 4 side by side", std::nullopt,
         [](GoogleReviewsItemDialogTest &t) {
             t.search(u"businessQuery"_s, u"boulangerie"_s);
             t.driver.press(u"searchHit0"_s);
             EXPECT_EQ(t.card(), u"Boulangerie Dupont | 3 rue Haute, Rennes"_s);
             t.driver.press(u"reviewsPerPage4"_s);
             t.driver.press(u"reviewsPerPage4"_s);
             t.driver.press(u"themeLight"_s);
         },
         1, std::nullopt,
         R"({"id":"","type":"google_reviews","durationSec":12,"placeId":"b-1","businessName":"Boulangerie Dupont","reviewsPerPage":4,"apiKey":"google-DUMMY-key-0005","theme":"light"})"},
        {"hit without an address", std::nullopt,
         [](GoogleReviewsItemDialogTest &t) {
             t.search(u"businessQuery"_s, u"fournil"_s);
             t.driver.press(u"searchHit1"_s);
             EXPECT_EQ(t.card(), u"Fournil du Port"_s);
         },
         1, std::nullopt,
         R"({"id":"","type":"google_reviews","durationSec":12,"placeId":"b-2","businessName":"Fournil du Port","reviewsPerPage":1,"apiKey":"google-DUMMY-key-0005"})"},
        {"stored business, no address line", stored(u"Chez Léa"_s, 2), nothing, 2, u"Chez Léa"_s,
         R"({"id":"rv-1","type":"google_reviews","durationSec":18,"placeId":"b-9","businessName":"Chez Léa","reviewsPerPage":2,"apiKey":"google-DUMMY-key-0005"})"},
        {"no name reads Entreprise, 3 per page opens as 1", stored(std::nullopt, 3), nothing, 1,
         u"Entreprise"_s,
         R"({"id":"rv-1","type":"google_reviews","durationSec":18,"placeId":"b-9","businessName":"Entreprise","reviewsPerPage":1,"apiKey":"google-DUMMY-key-0005"})"},
        {"Changer drops the business", stored(u"Chez Léa"_s, 4),
         [](GoogleReviewsItemDialogTest &t) {
             t.driver.press(u"changeButton"_s);
             EXPECT_EQ(t.driver.find<QLineEdit>(u"businessQuery"_s)->text(), u""_s);
         },
         4, u"Chez Léa"_s, ""},
    };
    // The fixture's single driver opens each case in turn.
    for (const Case &c : cases) {
        driver.openEntry(dialogs, KindId::googleReviews, c.initial);
        EXPECT_EQ(selectedPerPage(), c.perPageShown) << c.name;
        EXPECT_EQ(card(), c.cardShown) << c.name;
        c.act(*this);
        // An empty JSON string marks a case whose dialog cannot be saved.
        const bool savable = *c.json != '\0';
        EXPECT_EQ(canSave(), savable) << c.name;
        if (savable) {
            EXPECT_EQ(saved(), Json::parse(c.json).dump()) << c.name;
        } else {
            driver.press(u"cancelButton"_s);
            EXPECT_EQ(driver.result(), std::nullopt);
        }
    }
}

TEST_F(GoogleReviewsItemDialogTest, FormAsOpened)
{
    driver.openEntry(dialogs, KindId::googleReviews, std::nullopt);
    EXPECT_EQ(driver.find<ChoiceChip>(u"reviewsPerPage1"_s)->text(), u"1 avis"_s);
    EXPECT_EQ(driver.find<ChoiceChip>(u"reviewsPerPage2"_s)->text(), u"2 avis côte à côte"_s);
    EXPECT_EQ(driver.find<ChoiceChip>(u"reviewsPerPage4"_s)->text(), u"4 avis côte à côte"_s);
    EXPECT_EQ(driver.find<QLineEdit>(u"durationField"_s)->text(), u"12"_s);
    EXPECT_TRUE(driver.find<QToolButton>(u"themeDark"_s)->isChecked());
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

// After a failed search, the previous hits stay listed and can be picked. Changer clears the hits
// and the choice, but the failure text is still shown.
TEST_F(GoogleReviewsItemDialogTest, AFailureTextOutlivesAChoice)
{
    host.setReply("POST", kPath, bakeries());
    driver.openEntry(dialogs, KindId::googleReviews, std::nullopt);
    search(u"businessQuery"_s, u"boulangerie"_s);
    // The second search gets a 429 error reply, so the failure text appears while the earlier two
    // hits remain.
    host.setReply("POST", kPath, WebReply::json({{"error", {{"message", "quota"}}}}, 429));
    search(u"businessQuery"_s, u"fournil"_s);
    const std::optional<QString> failure = error();
    ASSERT_TRUE(failure);
    EXPECT_EQ(hits().size(), 2);
    driver.press(u"searchHit0"_s);
    EXPECT_TRUE(canSave());
    driver.press(u"changeButton"_s);
    EXPECT_EQ(error(), failure);
    EXPECT_EQ(hits(), QStringList());
    EXPECT_FALSE(canSave());
    // A second request while a search runs sends nothing.
    host.setReply("POST", kPath, [] {
        WebReply slow = bakeries();
        slow.delayMs = 200;
        return slow;
    }());
    const int before = host.requestCount();
    driver.press(u"searchButton"_s);
    QTest::keyClick(driver.find<QLineEdit>(u"businessQuery"_s), Qt::Key_Return);
    // Waits until the slow reply has been handled before counting requests.
    waitIdle();
    EXPECT_EQ(host.requestCount(), before + 1);
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

} // namespace
} // namespace vp
