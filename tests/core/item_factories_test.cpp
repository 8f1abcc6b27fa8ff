/*
 * Checks the PlaylistItem factory functions, each of which takes a parameter struct, some also the
 * ApiKeys, and returns a complete record. Most rows compare the built item with a record written
 * field by field; the slide rows instead compare toJson output with a JSON text. Further tests
 * look at the unsplashImage marker, at isMicrosoft365MeetingRoom and at keys left out of the
 * player form. The keys come from the dummyApiKeys fixture, so an expected apiKey shows which
 * service key a factory copied.
 */
#include "models/playlist_item.h"

#include "support/playlist_item_fixtures.h"

#include <gtest/gtest.h>

using namespace vp;
using namespace Qt::StringLiterals;
using T = PlaylistItemType;

// Each constructor against the whole record it should give: fixed values, key copies, and no
// field of another kind set.
TEST(ItemFactories, FixedValuesAndServiceKeys)
{
    // Supplies one fixed value per service, plus a service account email and key that the meeting
    // room without microsoft365 writes over whatever halves it was given.
    const ApiKeys keys = vp::test::dummyApiKeys();
    // Pairs what a factory built with a record written by hand; the expected side uses designated
    // initializers, so every field it omits must still hold its default in the built record, which
    // is how a field of another kind set by mistake shows up.
    struct Case
    {
        // Passed to SCOPED_TRACE, so it names the rule the row checks.
        const char *name;
        // Factories that reach a service take the ApiKeys and copy the matching key into apiKey,
        // and for weather and stock also into photoApiKey; the others take only their parameters.
        PlaylistItem made;
        // For countdown and funeral, text fields not given come out as empty strings rather than
        // unset; a disabled ceremony or QR leaves its flag false but loses its date, place, label
        // and link, while disabled occupancy sets neither the flag nor the message.
        PlaylistItem expected;
    };
    // The rows fix these rules: a dark theme leaves theme unset while light is kept; horoscope
    // takes 15 s when no duration is given and a meeting room always takes 3600 s; image and video
    // get cover fit, image a fade and video no transition with mute off; countdown turns an empty
    // mode and Daily alike into once; weather keeps imperial only in lower case and otherwise
    // writes metric; the text slide keeps its 36.5 font size unrounded.
    const Case cases[] = {
        {"calendar copies the Google key; a dark theme is no theme",
         PlaylistItem::calendar(keys, {.id = u"c"_s,
                                       .durationSec = 20,
                                       .calendarId = u"cal"_s,
                                       .calendarLabel = u""_s,
                                       .maxEvents = 3,
                                       .theme = u"dark"_s}),
         {.id = u"c"_s,
          .type = T::calendar,
          .durationSec = 20,
          .calendarId = u"cal"_s,
          .calendarLabel = u""_s,
          .maxEvents = 3,
          .apiKey = u"dummy-google"_s}},
        {"reviews",
         PlaylistItem::googleReviews(keys, {.id = u"g"_s,
                                            .durationSec = 10,
                                            .placeId = u"p"_s,
                                            .businessName = u"B"_s,
                                            .reviewsPerPage = 2,
                                            .theme = u"light"_s}),
         {.id = u"g"_s,
          .type = T::googleReviews,
          .durationSec = 10,
          .placeId = u"p"_s,
          .businessName = u"B"_s,
          .reviewsPerPage = 2,
          .apiKey = u"dummy-google"_s,
          .theme = u"light"_s}},
        {"horoscope with only an identifier: 15 s, no theme, translation key",
         PlaylistItem::horoscope(keys, {.id = u"h"_s}),
         {.id = u"h"_s, .type = T::horoscope, .durationSec = 15, .apiKey = u"dummy-translation"_s}},
        {"horoscope with its own duration and theme",
         PlaylistItem::horoscope(keys, {.id = u"h"_s, .durationSec = 40, .theme = u"light"_s}),
         {.id = u"h"_s,
          .type = T::horoscope,
          .durationSec = 40,
          .apiKey = u"dummy-translation"_s,
          .theme = u"light"_s}},
        {"web page not interactive has no flag",
         PlaylistItem::html({.id = u"w"_s,
                             .durationSec = 30,
                             .url = u"https://example.org"_s,
                             .htmlInteractive = false}),
         {.id = u"w"_s, .type = T::html, .durationSec = 30, .url = u"https://example.org"_s}},
        {"image: cover and fade, batch kept",
         PlaylistItem::image({.id = u"i"_s,
                              .durationSec = 10,
                              .localFilePath = u"/m/i.jpg"_s,
                              .batchGroupId = u"b"_s}),
         {.id = u"i"_s,
          .type = T::image,
          .durationSec = 10,
          .fit = u"cover"_s,
          .transition = u"fade"_s,
          .localFilePath = u"/m/i.jpg"_s,
          .batchGroupId = u"b"_s}},
        {"image without batch",
         PlaylistItem::image({.id = u"i"_s, .durationSec = 10, .localFilePath = u"/m/i.jpg"_s}),
         {.id = u"i"_s,
          .type = T::image,
          .durationSec = 10,
          .fit = u"cover"_s,
          .transition = u"fade"_s,
          .localFilePath = u"/m/i.jpg"_s}},
        {"video: no duration, cover, no transition, sound on",
         PlaylistItem::video({.id = u"v"_s, .localFilePath = u"/m/v.mp4"_s}),
         {.id = u"v"_s,
          .type = T::video,
          .fit = u"cover"_s,
          .transition = u"none"_s,
          .mute = false,
          .localFilePath = u"/m/v.mp4"_s}},
        {"countdown: any mode but daily is once",
         PlaylistItem::countdown({.id = u"d"_s,
                                  .durationSec = 10,
                                  .bgColor = u"#000000"_s,
                                  .textColor = u"#FFFFFF"_s,
                                  .countdownLabel = u"L"_s,
                                  .countdownMode = u""_s,
                                  .countdownTarget = u"2024-05-01T09:00"_s}),
         {.id = u"d"_s,
          .type = T::countdown,
          .durationSec = 10,
          .bgColor = u"#000000"_s,
          .textColor = u"#FFFFFF"_s,
          .countdownLabel = u"L"_s,
          .countdownMode = u"once"_s,
          .countdownTarget = u"2024-05-01T09:00"_s}},
        {"countdown: Daily in capitals is once too",
         PlaylistItem::countdown({.id = u"d"_s, .countdownMode = u"Daily"_s}),
         {.id = u"d"_s,
          .type = T::countdown,
          .durationSec = 0,
          .bgColor = u""_s,
          .textColor = u""_s,
          .countdownLabel = u""_s,
          .countdownMode = u"once"_s,
          .countdownTarget = u""_s}},
        {"weather: units in capitals are metric, dark is no theme, two keys",
         PlaylistItem::weather(keys, {.id = u"m"_s,
                                      .durationSec = 15,
                                      .city = u"Lyon"_s,
                                      .units = u"IMPERIAL"_s,
                                      .theme = u"dark"_s}),
         {.id = u"m"_s,
          .type = T::weather,
          .durationSec = 15,
          .city = u"Lyon"_s,
          .units = u"metric"_s,
          .apiKey = u"dummy-owm"_s,
          .photoApiKey = u"dummy-photo"_s}},
        {"weather imperial",
         PlaylistItem::weather(keys, {.id = u"m"_s,
                                      .durationSec = 15,
                                      .bgColor = u"#101010"_s,
                                      .city = u"Lyon"_s,
                                      .units = u"imperial"_s,
                                      .theme = u"light"_s}),
         {.id = u"m"_s,
          .type = T::weather,
          .durationSec = 15,
          .bgColor = u"#101010"_s,
          .city = u"Lyon"_s,
          .units = u"imperial"_s,
          .apiKey = u"dummy-owm"_s,
          .photoApiKey = u"dummy-photo"_s,
          .theme = u"light"_s}},
        {"stock: Twelve Data and photo keys",
         PlaylistItem::stock(keys, {.id = u"s"_s,
                                    .durationSec = 12,
                                    .bgColor = u"#000000"_s,
                                    .stockSymbol = u"AIR"_s,
                                    .stockLabel = u"Airbus"_s}),
         {.id = u"s"_s,
          .type = T::stock,
          .durationSec = 12,
          .bgColor = u"#000000"_s,
          .stockSymbol = u"AIR"_s,
          .stockLabel = u"Airbus"_s,
          .apiKey = u"dummy-twelve"_s,
          .photoApiKey = u"dummy-photo"_s}},
        {"train departures",
         PlaylistItem::sncf(
             keys,
             {.id = u"t"_s, .durationSec = 20, .stopAreaId = u"sa"_s, .stationLabel = u"Gare"_s}),
         {.id = u"t"_s,
          .type = T::sncf,
          .durationSec = 20,
          .stopAreaId = u"sa"_s,
          .stationLabel = u"Gare"_s,
          .apiKey = u"dummy-sncf"_s}},
        {"train arrivals",
         PlaylistItem::sncfArrivals(keys, {.id = u"t"_s,
                                           .durationSec = 20,
                                           .stopAreaId = u"sa"_s,
                                           .stationLabel = u"Gare"_s,
                                           .theme = u"light"_s}),
         {.id = u"t"_s,
          .type = T::sncfArrivals,
          .durationSec = 20,
          .stopAreaId = u"sa"_s,
          .stationLabel = u"Gare"_s,
          .apiKey = u"dummy-sncf"_s,
          .theme = u"light"_s}},
        {"traffic copies the Google key",
         PlaylistItem::traffic(keys, {.id = u"r"_s,
                                      .durationSec = 20,
                                      .trafficOriginPlaceId = u"o"_s,
                                      .trafficOriginLabel = u"A"_s,
                                      .trafficDestinationPlaceId = u"d"_s,
                                      .trafficDestinationLabel = u"B"_s}),
         {.id = u"r"_s,
          .type = T::traffic,
          .durationSec = 20,
          .trafficOriginPlaceId = u"o"_s,
          .trafficOriginLabel = u"A"_s,
          .trafficDestinationPlaceId = u"d"_s,
          .trafficDestinationLabel = u"B"_s,
          .apiKey = u"dummy-google"_s}},
        {"video channel copies the Google key",
         PlaylistItem::youtube(keys, {.id = u"y"_s,
                                      .durationSec = 60,
                                      .youtubeChannelId = u"UC"_s,
                                      .youtubeChannelLabel = u"C"_s,
                                      .youtubeVideoCount = 3}),
         {.id = u"y"_s,
          .type = T::youtube,
          .durationSec = 60,
          .youtubeChannelId = u"UC"_s,
          .youtubeChannelLabel = u"C"_s,
          .youtubeVideoCount = 3,
          .apiKey = u"dummy-google"_s}},
        {"text slide keeps its real size and background",
         PlaylistItem::textSlide({.id = u"x"_s,
                                  .durationSec = 8,
                                  .text = u"T"_s,
                                  .bgColor = u"#111111"_s,
                                  .textColor = u"#EEEEEE"_s,
                                  .fontSize = 36.5,
                                  .fontFamily = u""_s,
                                  .textAlign = u"right"_s,
                                  .localFilePath = u"/m/bg.jpg"_s}),
         {.id = u"x"_s,
          .type = T::text,
          .durationSec = 8,
          .text = u"T"_s,
          .bgColor = u"#111111"_s,
          .textColor = u"#EEEEEE"_s,
          .fontSize = 36.5,
          .fontFamily = u""_s,
          .textAlign = u"right"_s,
          .localFilePath = u"/m/bg.jpg"_s}},
        {"rss",
         PlaylistItem::rss(
             {.id = u"f"_s, .durationSec = 20, .feedUrl = u"u"_s, .feedLabel = u"l"_s}),
         {.id = u"f"_s, .type = T::rss, .durationSec = 20, .feedUrl = u"u"_s, .feedLabel = u"l"_s}},
        {"funeral: ceremony and QR off drop their values; occupancy off drops flag and message",
         PlaylistItem::funeral({.id = u"u"_s,
                                .durationSec = 30,
                                .funeralFirstName = u"Jean"_s,
                                .funeralCeremonyEnabled = false,
                                .funeralCeremonyDateTime = u"2024-03-08T10:30"_s,
                                .funeralCeremonyLocation = u"Église"_s,
                                .funeralQrEnabled = false,
                                .funeralQrLabel = u"QR"_s,
                                .funeralQrUrl = u"https://example.org"_s,
                                .funeralOccupancyEnabled = false,
                                .funeralOccupiedMessage = u"Occupé"_s,
                                .localFilePath = u"/m/p.jpg"_s}),
         {.id = u"u"_s,
          .type = T::funeral,
          .durationSec = 30,
          .funeralFirstName = u"Jean"_s,
          .funeralLastName = u""_s,
          .funeralBirthDate = u""_s,
          .funeralDeathDate = u""_s,
          .funeralHeaderText = u""_s,
          .funeralSecondaryText = u""_s,
          .funeralCeremonyEnabled = false,
          .funeralQrEnabled = false,
          .localFilePath = u"/m/p.jpg"_s}},
        {"funeral: flags on keep their values",
         PlaylistItem::funeral({.id = u"u"_s,
                                .funeralCeremonyEnabled = true,
                                .funeralCeremonyDateTime = u"2024-03-08T10:30"_s,
                                .funeralCeremonyLocation = u"Église"_s,
                                .funeralQrEnabled = true,
                                .funeralQrLabel = u"QR"_s,
                                .funeralQrUrl = u"https://example.org"_s,
                                .funeralOccupancyEnabled = true,
                                .funeralOccupiedMessage = u"Occupé"_s}),
         {.id = u"u"_s,
          .type = T::funeral,
          .durationSec = 0,
          .funeralFirstName = u""_s,
          .funeralLastName = u""_s,
          .funeralBirthDate = u""_s,
          .funeralDeathDate = u""_s,
          .funeralHeaderText = u""_s,
          .funeralSecondaryText = u""_s,
          .funeralCeremonyEnabled = true,
          .funeralCeremonyDateTime = u"2024-03-08T10:30"_s,
          .funeralCeremonyLocation = u"Église"_s,
          .funeralQrEnabled = true,
          .funeralQrLabel = u"QR"_s,
          .funeralQrUrl = u"https://example.org"_s,
          .funeralOccupancyEnabled = true,
          .funeralOccupiedMessage = u"Occupé"_s}},
        {"meeting room: 3600 s and the calendar service account; given halves ignored",
         PlaylistItem::meetingRoom(keys, {.id = u"r"_s,
                                          .bgColor = u"#0B1D3A"_s,
                                          .meetingRoomCalendarId = u"cal"_s,
                                          .meetingRoomLabel = u"Salle"_s,
                                          .microsoft365 = false,
                                          .meetingRoomServiceAccountEmail = u"ms365site:conn"_s,
                                          .meetingRoomServiceAccountKey = u"screen-key"_s,
                                          .meetingRoomBgImagePath = u"/m/bg.jpg"_s}),
         {.id = u"r"_s,
          .type = T::meetingRoom,
          .durationSec = 3600,
          .bgColor = u"#0B1D3A"_s,
          .meetingRoomCalendarId = u"cal"_s,
          .meetingRoomLabel = u"Salle"_s,
          .meetingRoomServiceAccountEmail = u"dummy@sa.example"_s,
          .meetingRoomServiceAccountKey = u"dummy-pem"_s,
          .meetingRoomBgImagePath = u"/m/bg.jpg"_s}},
        {"meeting room of Microsoft 365 carries the given halves",
         PlaylistItem::meetingRoom(keys, {.id = u"r"_s,
                                          .bgColor = u"#0B1D3A"_s,
                                          .meetingRoomCalendarId = u"room@contoso.example"_s,
                                          .meetingRoomLabel = u"Salle"_s,
                                          .microsoft365 = true,
                                          .meetingRoomServiceAccountEmail = u"ms365site:conn"_s,
                                          .meetingRoomServiceAccountKey = u"screen-key"_s,
                                          .localFilePath = u"/m/old.jpg"_s}),
         {.id = u"r"_s,
          .type = T::meetingRoom,
          .durationSec = 3600,
          .bgColor = u"#0B1D3A"_s,
          .meetingRoomCalendarId = u"room@contoso.example"_s,
          .meetingRoomLabel = u"Salle"_s,
          .meetingRoomServiceAccountEmail = u"ms365site:conn"_s,
          .meetingRoomServiceAccountKey = u"screen-key"_s,
          .localFilePath = u"/m/old.jpg"_s}},
    };
    // Each row runs under its name, so a failure points at the rule it broke.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compares whole records, so any field a factory sets beyond the expected ones, or any
        // value it loses or changes, fails the row.
        EXPECT_EQ(c.made, c.expected);
        // None of these factories sets rawType, so it stays empty for each kind tested here.
        EXPECT_FALSE(c.made.rawType);
        // extra stays an empty object, unlike with unsplashImage below, which records its source
        // there.
        EXPECT_EQ(c.made.extra, Json::object());
    }
}

TEST(ItemFactories, AnUnsplashPictureIsAnImageMarkedWithItsSource)
{
    // The same parameters go to both factories, so any difference between the items comes from the
    // factory alone.
    const ImageItemParams params{.id = u"i"_s, .durationSec = 10, .localFilePath = u"/m/i.jpg"_s};
    const PlaylistItem made = PlaylistItem::unsplashImage(params);
    // copyWith with an empty extra clears the one difference, so everything else must equal a
    // plain image from the same parameters, cover fit and fade included.
    EXPECT_EQ(made.copyWith({.extra = Json::object()}), PlaylistItem::image(params));
    // The marker is a single key, source, whose value is unsplash.
    EXPECT_EQ(made.extra.dump(), R"({"source":"unsplash"})");
}

// The slides that take every field as given, from the same values: each field lands under the
// key the player reads (a field put in the wrong place, or forgotten, changes the record) and
// the background picture is kept on this computer.
TEST(ItemFactories, SlidesTakeTheirFieldsAsGiven)
{
    const ApiKeys keys = vp::test::dummyApiKeys();
    // One path shared by all four slides, checked on the item after its JSON form is compared.
    const QString picture = u"/m/b.jpg"_s;
    const struct
    {
        const char *name;
        PlaylistItem made;
        // The player form as JSON text; it holds no localFilePath and no key, so toJson must leave
        // both out for these kinds.
        const char *record;
    } cases[] = {
        {"QR code",
         PlaylistItem::qrCode({.id = u"q"_s,
                               .durationSec = 11,
                               .bgColor = u"#102030"_s,
                               .textColor = u"#405060"_s,
                               .qrLabel = u"Carte"_s,
                               .qrUrl = u"https://exemple.fr/c"_s,
                               .localFilePath = picture}),
         R"({"id":"q","type":"qr_code","durationSec":11,"qrLabel":"Carte","qrUrl":"https://exemple.fr/c","bgColor":"#102030","textColor":"#405060"})"},
        {"key figure",
         PlaylistItem::kpi({.id = u"k"_s,
                            .durationSec = 12,
                            .bgColor = u"#102030"_s,
                            .textColor = u"#405060"_s,
                            .kpiSheetCsvUrl = u"https://exemple.fr/k.csv"_s,
                            .kpiLabel = u"Ventes"_s,
                            .localFilePath = picture}),
         R"({"id":"k","type":"kpi","durationSec":12,"kpiSheetCsvUrl":"https://exemple.fr/k.csv","kpiLabel":"Ventes","bgColor":"#102030","textColor":"#405060"})"},
        {"menu",
         PlaylistItem::menu({.id = u"n"_s,
                             .durationSec = 13,
                             .bgColor = u"#102030"_s,
                             .textColor = u"#405060"_s,
                             .menuSheetCsvUrl = u"https://exemple.fr/m.csv"_s,
                             .menuLabel = u"Menu du jour"_s,
                             .localFilePath = picture}),
         R"({"id":"n","type":"menu","durationSec":13,"menuSheetCsvUrl":"https://exemple.fr/m.csv","menuLabel":"Menu du jour","bgColor":"#102030","textColor":"#405060"})"},
        {"clock",
         PlaylistItem::clock({.id = u"o"_s,
                              .durationSec = 14,
                              .bgColor = u"#102030"_s,
                              .textColor = u"#405060"_s,
                              .format = u"HH:mm"_s,
                              .clockStyle = u"analog"_s,
                              .localFilePath = picture}),
         R"({"id":"o","type":"clock","durationSec":14,"format":"HH:mm","bgColor":"#102030","textColor":"#405060","clockStyle":"analog"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected text is parsed and dumped again, so both sides are written by the same
        // code; spacing in the literal cannot matter, while a missing, extra or misnamed key still
        // fails.
        EXPECT_EQ(c.made.toJson(keys).dump(), Json::parse(c.record).dump());
        // The background picture stays on the item even though the player form leaves it out.
        EXPECT_EQ(c.made.localFilePath, picture);
        EXPECT_FALSE(c.made.rawType);
        EXPECT_EQ(c.made.extra, Json::object());
    }
}

TEST(ItemFactories, MicrosoftRoomDependsOnTheGivenFirstHalf)
{
    const ApiKeys keys = vp::test::dummyApiKeys();
    // Builds a meeting room in which only the flag and the first half vary; the key half is fixed.
    const auto room = [&](bool microsoft365, const char *firstHalf) {
        return PlaylistItem::meetingRoom(
            keys, {.id = u"r"_s,
                   .microsoft365 = microsoft365,
                   .meetingRoomServiceAccountEmail = QString::fromUtf8(firstHalf),
                   .meetingRoomServiceAccountKey = u"k"_s});
    };
    EXPECT_TRUE(room(true, "ms365site:conn").isMicrosoft365MeetingRoom());
    // The flag alone is not enough: a first half in the service account address form does not
    // count.
    EXPECT_FALSE(room(true, "robot@sa.example").isMicrosoft365MeetingRoom());
    // With the flag off the factory puts the fixture's service account in place of the given
    // halves, as the first test shows, so ms365site:conn never reaches the item.
    EXPECT_FALSE(room(false, "ms365site:conn").isMicrosoft365MeetingRoom());
}

TEST(ItemFactories, UnchosenOptionsLeaveNoKeyInThePlayerForm)
{
    const ApiKeys keys = vp::test::dummyApiKeys();
    // Occupancy is off but a message is given, to show that the message does not leak into the
    // player form.
    const Json funeral =
        PlaylistItem::funeral(
            {.id = u"u"_s, .funeralOccupancyEnabled = false, .funeralOccupiedMessage = u"Occupé"_s})
            .toJson(keys);
    // Neither key appears, not even as false or an empty string.
    EXPECT_FALSE(funeral.contains("funeralOccupancyEnabled"));
    EXPECT_FALSE(funeral.contains("funeralOccupiedMessage"));
    const Json page =
        PlaylistItem::html({.id = u"w"_s, .durationSec = 5, .url = u"u"_s}).toJson(keys);
    // An html item built without htmlInteractive writes no such key, rather than a false one.
    EXPECT_FALSE(page.contains("htmlInteractive"));
}
