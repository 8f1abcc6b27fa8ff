// The train departures and arrivals dialogs: one form told apart by its table, the station found
// with the station search, and the items the player gets.
#include "support/qstring_printers.h"
#include "support/search_dialog_fixture.h"
#include "ui/item_dialogs/lookups/sncf_item_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::WebReply;

// The search path both boards share: every station search is a GET answered on this path, so one
// reply set here serves departures and arrivals alike.
const char *const kPath = "/v1/coverage/sncf/places";

// Two stop areas in a fixed order, so hit 0 is Rennes and hit 1 is Vitré, and the hit list shows
// each entry's name as it stands.
WebReply stations()
{
    return WebReply::json(
        {{"places",
          {{{"id", "stop_area:SNCF:87471003"}, {"name", "Rennes"}, {"embedded_type", "stop_area"}},
           {{"id", "stop_area:SNCF:87478107"},
            {"name", "Vitré"},
            {"embedded_type", "stop_area"}}}}});
}

// One row per table the dialog serves. Every case below runs once per row, so departures and
// arrivals differ only in kind, stored type, titles and the start of the note.
struct Board
{
    const char *name;
    KindId kind;
    // Written into stored items and put in place of TYPE in the expected JSON, for example
    // "sncf_arrivals" on the second row.
    const char *type;
    QString addTitle;
    QString editTitle;
    // Only a prefix: the note is checked with startsWith, so the text after it may change without
    // breaking the test.
    QString noteStart;
};

const Board kBoards[] = {
    {"departures", KindId::sncf, "sncf", u"Ajouter les départs SNCF"_s,
     u"Modifier les départs SNCF"_s, u"Affiche les prochains départs de la gare, mis à jour"_s},
    {"arrivals", KindId::sncfArrivals, "sncf_arrivals", u"Ajouter les arrivées SNCF"_s,
     u"Modifier les arrivées SNCF"_s,
     u"Affiche les prochaines arrivées de la gare, mises à jour"_s},
};

// Builds an edited item from JSON with id tr-1 and 30 s, plus an unknown "legacy" key that none of
// the expected JSON texts contain, so that key does not reach the saved item.
PlaylistItem stored(const Board &board, std::optional<QString> stopArea,
                    std::optional<QString> label)
{
    PlaylistItem item = PlaylistItem::fromJson(
        {{"id", "tr-1"}, {"type", board.type}, {"durationSec", 30}, {"legacy", "x"}});
    // Set after parsing so a case can leave either the stop area or the label empty on its own.
    item.stopAreaId = std::move(stopArea);
    item.stationLabel = std::move(label);
    return item;
}

class SncfItemDialogTest : public test::SearchDialogFixture
{
  public:
    // Reading the title shows whether the dialog took the item as new or as one being edited.
    QString titleShown() { return driver.find<QLabel>(u"dialogTitle"_s)->text(); }
};

TEST_F(SncfItemDialogTest, EdgeCasesOnBothBoards)
{
    // Set once for the whole test; the only case that searches is "station found", and it gets the
    // same two stations on both boards.
    host.setReply("GET", kPath, stations());
    struct Case
    {
        const char *name;
        // The stored stop area and label; none for a new item.
        bool editing;
        std::optional<QString> stopArea;
        std::optional<QString> label;
        // Runs after the title and card checks and before the save check, so it sees the form
        // exactly as opened.
        std::function<void(SncfItemDialogTest &)> act;
        // The card at opening, before `act`; none means the dialog opened on the search area.
        std::optional<QString> cardShown;
        // The item saved, with TYPE for the board's kind; empty: cannot be saved.
        std::string json;
    };
    const auto nothing = [](SncfItemDialogTest &) {};
    // A new item saves id "" and 15 s; a stored stop area with no label shows and saves "Gare"; a
    // label with no stop area cannot be saved, because only the stop area makes the item savable.
    const Case cases[] = {
        {"new item", false, {}, {}, nothing, std::nullopt, ""},
        {"typed text is never saved",
         false,
         {},
         {},
         [](SncfItemDialogTest &t) { t.driver.type(u"stationQuery"_s, u"Rennes"_s); },
         std::nullopt,
         ""},
        {"station found",
         false,
         {},
         {},
         [](SncfItemDialogTest &t) {
             t.search(u"stationQuery"_s, u"ren"_s);
             EXPECT_EQ(t.hits(), (QStringList{u"Rennes"_s, u"Vitré"_s}));
             // searchHit1 is the second entry, Vitré, so the saved stopAreaId must be Vitré's id
             // and not Rennes'.
             t.driver.press(u"searchHit1"_s);
             EXPECT_EQ(t.card(), u"Vitré"_s);
             // Only a chosen light theme is written; the dark default leaves no theme key, as the
             // stored cases show.
             t.driver.press(u"themeLight"_s);
         },
         std::nullopt,
         R"({"id":"","type":"TYPE","durationSec":15,"stopAreaId":"stop_area:SNCF:87478107","stationLabel":"Vitré","apiKey":"sncf-DUMMY-key-0003","theme":"light"})"},
        {"stored station saved back", true, u"stop_area:SNCF:1"_s, u"Brest"_s, nothing, u"Brest"_s,
         R"({"id":"tr-1","type":"TYPE","durationSec":30,"stopAreaId":"stop_area:SNCF:1","stationLabel":"Brest","apiKey":"sncf-DUMMY-key-0003"})"},
        {"stored station without label", true, u"stop_area:SNCF:1"_s, std::nullopt, nothing,
         u"Gare"_s,
         R"({"id":"tr-1","type":"TYPE","durationSec":30,"stopAreaId":"stop_area:SNCF:1","stationLabel":"Gare","apiKey":"sncf-DUMMY-key-0003"})"},
        {"stored item without stop area", true, std::nullopt, u"Brest"_s, nothing, std::nullopt,
         ""},
    };
    for (const Board &board : kBoards) {
        for (const Case &c : cases) {
            const std::string name = std::string(board.name) + ", " + c.name;
            std::optional<PlaylistItem> initial;
            // Left empty for a new item, which openEntry then opens with the add title.
            if (c.editing) initial = stored(board, c.stopArea, c.label);
            driver.openEntry(dialogs, board.kind, initial);
            EXPECT_EQ(titleShown(), c.editing ? board.editTitle : board.addTitle) << name;
            EXPECT_EQ(card(), c.cardShown) << name;
            c.act(*this);
            const bool savable = !c.json.empty();
            EXPECT_EQ(canSave(), savable) << name;
            if (!savable) {
                // An item that cannot be saved is closed with cancel, and the dialog must give
                // back nothing.
                driver.press(u"cancelButton"_s);
                EXPECT_EQ(driver.result(), std::nullopt);
                continue;
            }
            std::string json = c.json;
            // Replaces only the first TYPE; each expected text holds exactly one, in
            // "type":"TYPE".
            json.replace(json.find("TYPE"), 4, board.type);
            // The expected text is parsed and dumped again so both sides come out of the same
            // serializer, which makes spacing in the literal irrelevant.
            EXPECT_EQ(saved(), Json::parse(json).dump()) << name;
        }
    }
}

TEST_F(SncfItemDialogTest, FormAsOpenedOnBothBoards)
{
    for (const Board &board : kBoards) {
        driver.openEntry(dialogs, board.kind, std::nullopt);
        // A new train board starts at 15 s and on the dark theme, on both tables.
        EXPECT_EQ(driver.find<QLineEdit>(u"durationField"_s)->text(), u"15"_s) << board.name;
        EXPECT_TRUE(driver.find<QToolButton>(u"themeDark"_s)->isChecked()) << board.name;
        EXPECT_TRUE(driver.find<QLabel>(u"greyNote"_s)->text().startsWith(board.noteStart))
            << board.name;
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }
}

TEST_F(SncfItemDialogTest, BothBoardsListTheSameStationsAndKeepHitsOnFailure)
{
    for (const Board &board : kBoards) {
        // Reset on each pass because the previous board ended with an empty station list.
        host.setReply("GET", kPath, stations());
        driver.openEntry(dialogs, board.kind, std::nullopt);
        search(u"stationQuery"_s, u"ren"_s);
        EXPECT_EQ(hits(), (QStringList{u"Rennes"_s, u"Vitré"_s})) << board.name;
        // A 500 answer makes the search fail; the hits of the "ren" search must stay listed.
        host.setReply("GET", kPath, WebReply::json({{"message", "no"}}, 500));
        search(u"stationQuery"_s, u"vit"_s);
        ASSERT_TRUE(error()) << board.name;
        EXPECT_EQ(hits(), (QStringList{u"Rennes"_s, u"Vitré"_s})) << board.name;
        // The failure text stays through a choice and shows again after "Changer".
        const std::optional<QString> failure = error();
        driver.press(u"searchHit0"_s);
        driver.press(u"changeButton"_s);
        EXPECT_EQ(error(), failure) << board.name;
        // An empty list is not a failure: it replaces the failure text with the no-station text.
        host.setReply("GET", kPath, WebReply::json({{"places", Json::array()}}));
        search(u"stationQuery"_s, u"zzz"_s);
        EXPECT_EQ(error(), u"Aucune gare trouvée pour cette recherche."_s) << board.name;
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }
}

} // namespace
} // namespace vp
