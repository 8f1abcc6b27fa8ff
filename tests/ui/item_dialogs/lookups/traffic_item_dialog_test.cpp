// The road traffic dialog: two places found one after the other through one search field that
// keeps a text per place, their cards, and the item the player gets.
#include "support/qstring_printers.h"
#include "support/search_dialog_fixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::WebReply;

// Places are searched with a POST on this path; the tests set every reply for it.
const char *const kPath = "/v1/places:searchText";

// The hit list shows displayName's text and the formatted address as "name | address"; the id is
// what gets saved.
Json place(const char *id, const char *name, const char *address)
{
    return {{"id", id}, {"displayName", {{"text", name}}}, {"formattedAddress", address}};
}

// A delay above zero keeps the answer back so a test can act while the search runs.
WebReply places(const QList<Json> &found, int delayMs = 0)
{
    Json list = Json::array();
    for (const Json &entry : found)
        list.push_back(entry);
    WebReply reply = WebReply::json({{"places", list}});
    reply.delayMs = delayMs;
    return reply;
}

// When all three are in one reply, the hit index picks the place: 0 Rennes, 1 Vitré, 2 Saint-Malo.
const Json kGare = place("p-gare", "Gare de Rennes", "19 place de la Gare, Rennes");
const Json kMairie = place("p-mairie", "Mairie de Vitré", "5 place du Château, Vitré");
const Json kPort = place("p-port", "Port de Saint-Malo", "Quai Saint-Louis, Saint-Malo");

// Labels are cleared so the cards fall back to "Départ" and "Arrivée", which are then saved as
// labels; the light theme is saved, the legacy extra key is not.
PlaylistItem stored(std::optional<QString> origin, std::optional<QString> destination)
{
    PlaylistItem item = PlaylistItem::traffic({}, {.id = u"tr-1"_s, .durationSec = 20});
    item.trafficOriginPlaceId = std::move(origin);
    item.trafficDestinationPlaceId = std::move(destination);
    item.trafficOriginLabel.reset();
    item.trafficDestinationLabel.reset();
    item.theme = u"light"_s;
    item.extra = Json{{"legacy", true}};
    return item;
}

class TrafficItemDialogTest : public test::SearchDialogFixture
{
  public:
    // One field serves both places; which place it fills shows in its buddy label.
    QLineEdit *field() { return driver.find<QLineEdit>(u"placeQuery"_s); }
    // The text of the label whose buddy is the field, or empty when no label points at it.
    QString fieldLabel()
    {
        for (QLabel *label : driver.dialog()->findChildren<QLabel *>()) {
            if (label->buddy() == field()) return label->text();
        }
        return QString();
    }
    bool searchShown() { return field()->isVisibleTo(driver.dialog()); }
    // Chooses hit `index` of a search for `query`.
    void choose(const QString &query, int index)
    {
        // Searches and presses a hit; the place it fills is whichever one the field is on at that
        // moment.
        search(u"placeQuery"_s, query);
        driver.press(u"searchHit%1"_s.arg(index));
    }
};

TEST_F(TrafficItemDialogTest, EdgeCases)
{
    // One reply for every search of every case, so "rennes", "vitré" and "malo" all list the same
    // three places and only the index differs.
    host.setReply("POST", kPath, places({kGare, kMairie, kPort}));
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::function<void(TrafficItemDialogTest &)> act;
        // What the dialog shows after `act`.
        std::optional<QString> originCard;
        std::optional<QString> destinationCard;
        // The field's label and text while the search is shown; empty: not shown.
        QString label;
        QString text;
        // The item saved; empty: the dialog cannot be saved.
        const char *json;
    };
    // Choosing the origin moves the field to the destination with an empty text; once both are
    // chosen the search is hidden and the item can be saved with 12 s and id "".
    const Case cases[] = {
        {"new item", std::nullopt, [](TrafficItemDialogTest &) {}, std::nullopt, std::nullopt,
         u"Lieu de départ"_s, u""_s, ""},
        {"origin chosen switches the field", std::nullopt,
         [](TrafficItemDialogTest &t) { t.choose(u"rennes"_s, 0); }, u"Gare de Rennes | Départ"_s,
         std::nullopt, u"Lieu d'arrivée"_s, u""_s, ""},
        {"both chosen", std::nullopt,
         [](TrafficItemDialogTest &t) {
             t.choose(u"rennes"_s, 0);
             t.choose(u"vitré"_s, 1);
         },
         u"Gare de Rennes | Départ"_s, u"Mairie de Vitré | Arrivée"_s, u""_s, u""_s,
         R"({"id":"","type":"traffic","durationSec":12,"trafficOriginPlaceId":"p-gare","trafficOriginLabel":"Gare de Rennes","trafficDestinationPlaceId":"p-mairie","trafficDestinationLabel":"Mairie de Vitré","apiKey":"google-DUMMY-key-0005"})"},
        {"Changer on the origin with a destination chosen", std::nullopt,
         [](TrafficItemDialogTest &t) {
             t.choose(u"rennes"_s, 0);
             t.choose(u"vitré"_s, 1);
             // The field comes back for the origin and shows "rennes", the text it kept for that
             // place, while the destination card stays.
             t.driver.press(u"changeOrigin"_s);
         },
         std::nullopt, u"Mairie de Vitré | Arrivée"_s, u"Lieu de départ"_s, u"rennes"_s, ""},
        {"the next hit after Changer is the origin", std::nullopt,
         [](TrafficItemDialogTest &t) {
             t.choose(u"rennes"_s, 0);
             t.choose(u"vitré"_s, 1);
             t.driver.press(u"changeOrigin"_s);
             // After Changer the next hit fills the origin again; the destination chosen before is
             // untouched.
             t.choose(u"malo"_s, 2);
         },
         u"Port de Saint-Malo | Départ"_s, u"Mairie de Vitré | Arrivée"_s, u""_s, u""_s,
         R"({"id":"","type":"traffic","durationSec":12,"trafficOriginPlaceId":"p-port","trafficOriginLabel":"Port de Saint-Malo","trafficDestinationPlaceId":"p-mairie","trafficDestinationLabel":"Mairie de Vitré","apiKey":"google-DUMMY-key-0005"})"},
        {"stored places without labels", stored(u"o-1"_s, u"d-1"_s), [](TrafficItemDialogTest &) {},
         u"Départ | Départ"_s, u"Arrivée | Arrivée"_s, u""_s, u""_s,
         R"({"id":"tr-1","type":"traffic","durationSec":20,"trafficOriginPlaceId":"o-1","trafficOriginLabel":"Départ","trafficDestinationPlaceId":"d-1","trafficDestinationLabel":"Arrivée","apiKey":"google-DUMMY-key-0005","theme":"light"})"},
        {"only an origin stored", stored(u"o-1"_s, std::nullopt), [](TrafficItemDialogTest &) {},
         u"Départ | Départ"_s, std::nullopt, u"Lieu d'arrivée"_s, u""_s, ""},
        {"empty origin id stored", stored(u""_s, u"d-1"_s), [](TrafficItemDialogTest &) {},
         std::nullopt, u"Arrivée | Arrivée"_s, u"Lieu de départ"_s, u""_s, ""},
    };
    // Each case opens a new traffic dialog, with the stored item when there is one.
    for (const Case &c : cases) {
        driver.openEntry(dialogs, KindId::traffic, c.initial);
        c.act(*this);
        EXPECT_EQ(card(u"originCard"_s), c.originCard) << c.name;
        EXPECT_EQ(card(u"destinationCard"_s), c.destinationCard) << c.name;
        // The search must be shown exactly when a label is expected.
        EXPECT_EQ(searchShown(), !c.label.isEmpty()) << c.name;
        if (!c.label.isEmpty()) {
            EXPECT_EQ(fieldLabel(), c.label) << c.name;
            EXPECT_EQ(field()->text(), c.text) << c.name;
        }
        // After every `act` no hits are listed: choosing a place empties the list.
        EXPECT_EQ(hits(), QStringList()) << c.name;
        // An empty string means the item cannot be saved, so it is cancelled instead.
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

TEST_F(TrafficItemDialogTest, NewItemDefaults)
{
    driver.openEntry(dialogs, KindId::traffic, std::nullopt);
    // A new traffic item starts at 12 s and on the dark theme, and has no theme help label.
    EXPECT_EQ(driver.find<QLineEdit>(u"durationField"_s)->text(), u"12"_s);
    EXPECT_TRUE(driver.find<QToolButton>(u"themeDark"_s)->isChecked());
    EXPECT_EQ(driver.dialog()->findChild<QLabel *>(u"themeHelp"_s), nullptr);
    // Typing alone never enables saving: only chosen places count.
    driver.type(u"placeQuery"_s, u"Rennes"_s);
    EXPECT_FALSE(canSave());
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(TrafficItemDialogTest, HitTappedAfterChangerDuringASearchBecomesTheOrigin)
{
    host.setReply("POST", kPath, places({kGare, kMairie}));
    driver.openEntry(dialogs, KindId::traffic, std::nullopt);
    choose(u"rennes"_s, 0);
    // A slow search for the destination, still running when the origin is dropped.
    host.setReply("POST", kPath, places({kPort}, 300));
    driver.type(u"placeQuery"_s, u"malo"_s);
    driver.press(u"searchButton"_s);
    // The disabled button proves the search is still running.
    ASSERT_FALSE(searchButton()->isEnabled());
    // Dropping the origin mid-search moves the field to the origin and back to its kept text
    // "rennes".
    driver.press(u"changeOrigin"_s);
    EXPECT_EQ(fieldLabel(), u"Lieu de départ"_s);
    EXPECT_EQ(field()->text(), u"rennes"_s);
    // The late answer is still listed although it was asked for the destination.
    waitIdle();
    EXPECT_EQ(hits(), (QStringList{u"Port de Saint-Malo | Quai Saint-Louis, Saint-Malo"_s}));
    // The hit fills the origin, the place the field is on now; the field then turns to the
    // destination and shows "malo", the text typed for it.
    driver.press(u"searchHit0"_s);
    EXPECT_EQ(card(u"originCard"_s), u"Port de Saint-Malo | Départ"_s);
    EXPECT_EQ(card(u"destinationCard"_s), std::nullopt);
    EXPECT_EQ(fieldLabel(), u"Lieu d'arrivée"_s);
    EXPECT_EQ(field()->text(), u"malo"_s);
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(TrafficItemDialogTest, NoHitAndFailureTextsGoWhenAPlaceIsChosenOrDropped)
{
    // An empty list gives the no-place text.
    host.setReply("POST", kPath, places({}));
    driver.openEntry(dialogs, KindId::traffic, std::nullopt);
    search(u"placeQuery"_s, u"nulle part"_s);
    EXPECT_EQ(error(), u"Aucun lieu trouvé pour cette recherche."_s);
    host.setReply("POST", kPath, places({kGare}));
    search(u"placeQuery"_s, u"rennes"_s);
    // A 429 answer fails the "vitré" search after a successful "rennes" one.
    host.setReply("POST", kPath, WebReply::json({{"error", {{"message", "quota"}}}}, 429));
    search(u"placeQuery"_s, u"vitré"_s);
    ASSERT_TRUE(error());
    // The hits of the earlier search stay choosable; choosing clears the failure.
    EXPECT_EQ(hits(), (QStringList{u"Gare de Rennes | 19 place de la Gare, Rennes"_s}));
    // Choosing the kept hit clears the failure text.
    driver.press(u"searchHit0"_s);
    EXPECT_EQ(error(), std::nullopt);
    search(u"placeQuery"_s, u"vitré"_s);
    ASSERT_TRUE(error());
    // Dropping the chosen origin also clears a failure that came after it.
    driver.press(u"changeOrigin"_s);
    EXPECT_EQ(error(), std::nullopt);
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

} // namespace
} // namespace vp
