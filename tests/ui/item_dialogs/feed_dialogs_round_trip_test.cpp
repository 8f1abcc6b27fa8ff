// The items the player fills itself taken the whole road: news feed, video channel, web page,
// public calendar, place reviews, train boards and horoscope added from the editor's catalogue,
// a stored road traffic item and a horoscope edited from their tile, each saved and sent to a
// fake player, which must receive the exact item with the service keys it needs.
#include "support/editor_round_trip.h"
#include "support/qstring_printers.h"
#include "support/search_dialog_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::WebReply;

// Builds on the search fixture, which supplies `services`, `dialogs` and the fake `host` used
// below.
class FeedDialogsRoundTripTest : public test::SearchDialogFixture
{
  public:
    FeedDialogsRoundTripTest()
    {
        // The horoscope cases expect this translation key in the item the player receives.
        services->apiKeys.translationApiKey = u"translation-DUMMY-key-0007"_s;
        // The place searches in the reviews and traffic cases take the first hit of this answer,
        // which gives the "p-port" id and label in their expected JSON.
        answerOnePlace();
        // The station search for both train cases answers with this one stop area. Its id and name
        // are what their expected JSON carries.
        host.setReply("GET", "/v1/coverage/sncf/places",
                      WebReply::json({{"places",
                                       {{{"id", "stop_area:SNCF:87471003"},
                                         {"name", "Rennes"},
                                         {"embedded_type", "stop_area"}}}}}));
    }

    // Searches in the field `queryName` and takes the first hit.
    static void chooseFirstHit(test::ItemDialogDriver &d, const QString &queryName)
    {
        d.type(queryName, u"saint"_s);
        d.press(u"searchButton"_s);
        // Search results come back asynchronously, so the first hit's widget is awaited before it
        // is pressed.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return d.dialog()->findChild<QWidget *>(u"searchHit0"_s) != nullptr; }));
        d.press(u"searchHit0"_s);
    }
};

TEST_F(FeedDialogsRoundTripTest, ThePlayerGetsEachItem)
{
    // `add` turns a catalogue kind into a road that adds a new item through the editor. `edit`
    // below does the same for a stored item opened from its tile. Both run the given dialog steps
    // and return the RoundTrip.
    const auto add = [this](KindId choice) {
        return [this, choice](test::DialogSteps steps) {
            return test::addThroughEditor(*services, dialogs, choice, std::move(steps));
        };
    };
    const auto edit = [this](PlaylistItem stored) {
        return [this, stored](test::DialogSteps steps) {
            return test::editThroughEditor(*services, dialogs, stored, std::move(steps));
        };
    };
    // The stored destination "p-x" is the one the traffic case replaces with the searched place.
    PlaylistItem traffic = PlaylistItem::traffic({}, {.id = u"tr-1"_s,
                                                      .durationSec = 40,
                                                      .trafficOriginPlaceId = u"p-gare"_s,
                                                      .trafficOriginLabel = u"Gare de Rennes"_s,
                                                      .trafficDestinationPlaceId = u"p-x"_s,
                                                      .trafficDestinationLabel = u"Ancien"_s});
    PlaylistItem horoscope = PlaylistItem::horoscope({}, {.id = u"h-1"_s});
    // The expected JSON for the edited horoscope lists no "legacy" key.
    horoscope.extra = Json{{"legacy", true}};

    struct Case
    {
        const char *name;
        std::function<test::RoundTrip(test::DialogSteps)> road;
        test::DialogSteps steps;
        const char *json;
    };
    // Each case pairs what the user does with the JSON the fake player must receive, including the
    // service key its type needs.
    const Case cases[] = {
        {"news feed", add(KindId::rss),
         [](test::ItemDialogDriver &d) {
             // The chosen preset fills the feed URL and label, so the case types nothing.
             d.press(u"feedPreset_2"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"rss","durationSec":15,"feedUrl":"https://www.bfmtv.com/rss/news-24-7/","feedLabel":"BFM TV - Toute l'actualité"})"},
        {"video channel", add(KindId::youtube),
         [](test::ItemDialogDriver &d) {
             // The spaces around the channel id do not reach the player: the JSON has "UCabc".
             d.type(u"youtubeChannelIdField"_s, u" UCabc "_s);
             // Index 2 of the count combo is sent as "youtubeVideoCount": 3.
             d.find<QComboBox>(u"youtubeVideoCount"_s)->setCurrentIndex(2);
             d.press(u"saveButton"_s);
         },
         R"({"type":"youtube","durationSec":20,"youtubeChannelId":"UCabc","youtubeChannelLabel":"","youtubeVideoCount":3,"apiKey":"google-DUMMY-key-0005"})"},
        {"web page on a touch screen", add(KindId::html),
         [](test::ItemDialogDriver &d) {
             d.type(u"urlField"_s, u"exemple.fr/plan"_s);
             // The checkbox is found inside the "htmlInteractive" container; clicking it sends
             // "htmlInteractive": true.
             d.dialog()
                 ->findChild<QWidget *>(u"htmlInteractive"_s)
                 ->findChild<QCheckBox *>()
                 ->click();
             d.press(u"saveButton"_s);
         },
         R"({"type":"html","durationSec":300,"url":"https://exemple.fr/plan","htmlInteractive":true})"},
        {"public calendar", add(KindId::calendar),
         [](test::ItemDialogDriver &d) {
             d.type(u"calendarIdField"_s, u"club@gmail.com"_s);
             d.type(u"maxEventsField"_s, u"50"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"calendar","durationSec":15,"calendarId":"club@gmail.com","calendarLabel":"","maxEvents":50,"apiKey":"google-DUMMY-key-0005"})"},
        {"place reviews", add(KindId::googleReviews),
         [](test::ItemDialogDriver &d) {
             chooseFirstHit(d, u"businessQuery"_s);
             // This choice is sent as "reviewsPerPage": 2.
             d.press(u"reviewsPerPage2"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"google_reviews","durationSec":12,"placeId":"p-port","businessName":"Port de Saint-Malo","reviewsPerPage":2,"apiKey":"google-DUMMY-key-0005"})"},
        {"train departures", add(KindId::sncf),
         [](test::ItemDialogDriver &d) {
             chooseFirstHit(d, u"stationQuery"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"sncf","durationSec":15,"stopAreaId":"stop_area:SNCF:87471003","stationLabel":"Rennes","apiKey":"sncf-DUMMY-key-0003"})"},
        {"train arrivals", add(KindId::sncfArrivals),
         [](test::ItemDialogDriver &d) {
             chooseFirstHit(d, u"stationQuery"_s);
             // The light theme is the only difference from the departures case, and it appears as
             // "theme": "light".
             d.press(u"themeLight"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"sncf_arrivals","durationSec":15,"stopAreaId":"stop_area:SNCF:87471003","stationLabel":"Rennes","apiKey":"sncf-DUMMY-key-0003","theme":"light"})"},
        {"horoscope added without a dialog",
         add(KindId::horoscope),
         {},
         R"({"type":"horoscope","durationSec":15,"apiKey":"translation-DUMMY-key-0007"})"},
        {"stored traffic with a new destination", edit(traffic),
         [](test::ItemDialogDriver &d) {
             // Only the destination is searched again; the origin fields reach the player
             // unchanged from the stored item.
             d.press(u"changeDestination"_s);
             chooseFirstHit(d, u"placeQuery"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"traffic","durationSec":40,"trafficOriginPlaceId":"p-gare","trafficOriginLabel":"Gare de Rennes","trafficDestinationPlaceId":"p-port","trafficDestinationLabel":"Port de Saint-Malo","apiKey":"google-DUMMY-key-0005"})"},
        {"stored horoscope in the light theme", edit(horoscope),
         [](test::ItemDialogDriver &d) {
             d.press(u"themeLight"_s);
             // The typed duration replaces the default 15 in the JSON sent.
             d.type(u"durationField"_s, u"30"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"horoscope","durationSec":30,"apiKey":"translation-DUMMY-key-0007","theme":"light"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the whole road for the case: catalogue or tile, the dialog steps, the save, and the
        // send to the fake player.
        const test::RoundTrip sent = c.road(c.steps);
        ASSERT_TRUE(sent.sent);
        EXPECT_TRUE(test::sameItemJson(sent.itemJson, Json::parse(c.json)));
        ASSERT_TRUE(sent.stored);
        // The stored item and the item sent must give the same local JSON, keys included.
        EXPECT_EQ(sent.stored->toLocalJson(services->apiKeys),
                  sent.item.toLocalJson(services->apiKeys));
        // None of these kinds has files to send, so the player receives no uploads.
        EXPECT_EQ(sent.files, QList<test::UploadedFile>());
    }
}

} // namespace
} // namespace vp
