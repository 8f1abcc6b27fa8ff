/*
 * Tests how PlaylistItem converts to and from JSON, plus its small helpers. Items are built with
 * per-kind factories, some of which take ApiKeys, or as designated-initializer aggregates. toJson
 * writes the player form, toLocalJson adds keys that start with an underscore and stay on the
 * device, and fromJson reads either form back. typicalItems feeds both the exact-form test and the
 * round-trip test, so one row is checked both ways. Other tests cover type errors that name their
 * key, copyWith, the kind predicates and the case-sensitive wire names.
 */
#include "models/playlist_item.h"

#include "models/item_kind.h"

#include "support/playlist_item_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vp;
using namespace Qt::StringLiterals;
using vp::test::dummyApiKeys;

namespace {

// Lets table rows build a Json from a C string literal inline, for extra payloads and fromJson
// inputs.
Json parse(const char *text)
{
    return Json::parse(text);
}

// One row of the shared table: an item and the exact compact text its player form must dump to.
struct FormCase
{
    // Used only as the SCOPED_TRACE label, so a failure names the row that broke.
    const char *name;
    // Built by a factory, or by a factory followed by copyWith, so the factories' defaults are
    // part of what is checked.
    PlaylistItem item;
    // Compared as text, so key order, null versus missing, and 30 versus 30.0 all count.
    const char *player;
};

// One typical item of each kind, with its exact player form.
std::vector<FormCase> typicalItems()
{
    // These keys are passed to the factories that capture a key copy. Their values reappear in the
    // expected apiKey fields, for example dummy-owm and dummy-photo on the weather row.
    const ApiKeys keys = dummyApiKeys();
    // Rows worth reading closely: image and funeral keep their file path and batch id out of the
    // player form and write fileName as null. qrCode and meetingRoom get a file name through
    // copyWith, and it is sent. The horoscope row sets only an id, yet its form carries
    // durationSec 15, and meetingRoom carries 3600. The reviews row is given theme dark, which is
    // not written, while the light themes of weather, sncfArrivals and traffic are. The unknown
    // row writes its raw type and keeps worldClock right after type, but drops _legalFiles.
    return {
        {"image",
         PlaylistItem::image({.id = u"i1"_s,
                              .durationSec = 10,
                              .localFilePath = u"/docs/vitrel_media/a.jpg"_s,
                              .batchGroupId = u"b1"_s}),
         R"({"id":"i1","type":"image","fileName":null,"durationSec":10,"fit":"cover","transition":"fade"})"},
        {"video",
         PlaylistItem::video({.id = u"v1"_s, .localFilePath = u"/docs/vitrel_media/v.mp4"_s}),
         R"({"id":"v1","type":"video","fileName":null,"durationSec":null,"mute":false,"fit":"cover","transition":"none"})"},
        {"text",
         PlaylistItem::textSlide({.id = u"t1"_s,
                                  .durationSec = 8,
                                  .text = u"Bonjour à tous"_s,
                                  .bgColor = u"#112233"_s,
                                  .textColor = u"#FFFFFF"_s,
                                  .fontSize = 30,
                                  .fontFamily = u"Roboto"_s,
                                  .textAlign = u"left"_s}),
         R"({"id":"t1","type":"text","durationSec":8,"text":"Bonjour à tous","bgColor":"#112233","textColor":"#FFFFFF","fontSize":30.0,"textAlign":"left","fontFamily":"Roboto"})"},
        {"clock",
         PlaylistItem::clock({.id = u"c1"_s,
                              .durationSec = 10,
                              .bgColor = u"#000000"_s,
                              .textColor = u"#FFFFFF"_s,
                              .format = u"HH:mm:ss"_s,
                              .clockStyle = u"analog"_s}),
         R"({"id":"c1","type":"clock","durationSec":10,"format":"HH:mm:ss","bgColor":"#000000","textColor":"#FFFFFF","clockStyle":"analog"})"},
        {"html",
         PlaylistItem::html({.id = u"h1"_s,
                             .durationSec = 30,
                             .url = u"https://example.org"_s,
                             .htmlInteractive = true}),
         R"({"id":"h1","type":"html","durationSec":30,"url":"https://example.org","htmlInteractive":true})"},
        {"weather",
         PlaylistItem::weather(keys, {.id = u"w1"_s,
                                      .durationSec = 15,
                                      .bgColor = u"#223344"_s,
                                      .city = u"Lyon"_s,
                                      .units = u"metric"_s,
                                      .theme = u"light"_s}),
         R"({"id":"w1","type":"weather","durationSec":15,"city":"Lyon","units":"metric","apiKey":"dummy-owm","photoApiKey":"dummy-photo","bgColor":"#223344","theme":"light"})"},
        {"googleReviews",
         PlaylistItem::googleReviews(keys, {.id = u"g1"_s,
                                            .durationSec = 20,
                                            .placeId = u"place-1"_s,
                                            .businessName = u"Café du Port"_s,
                                            .reviewsPerPage = 3,
                                            .theme = u"dark"_s}),
         R"({"id":"g1","type":"google_reviews","durationSec":20,"placeId":"place-1","businessName":"Café du Port","reviewsPerPage":3,"apiKey":"dummy-google"})"},
        {"rss",
         PlaylistItem::rss({.id = u"r1"_s,
                            .durationSec = 20,
                            .feedUrl = u"https://example.org/rss"_s,
                            .feedLabel = u"Actualités"_s}),
         R"({"id":"r1","type":"rss","durationSec":20,"feedUrl":"https://example.org/rss","feedLabel":"Actualités"})"},
        {"sncf",
         PlaylistItem::sncf(keys, {.id = u"s1"_s,
                                   .durationSec = 20,
                                   .stopAreaId = u"stop_area:SNCF:87723197"_s,
                                   .stationLabel = u"Lyon Part-Dieu"_s}),
         R"({"id":"s1","type":"sncf","durationSec":20,"stopAreaId":"stop_area:SNCF:87723197","stationLabel":"Lyon Part-Dieu","apiKey":"dummy-sncf"})"},
        {"sncfArrivals",
         PlaylistItem::sncfArrivals(keys, {.id = u"s2"_s,
                                           .durationSec = 20,
                                           .stopAreaId = u"stop_area:SNCF:87723197"_s,
                                           .stationLabel = u"Lyon Part-Dieu"_s,
                                           .theme = u"light"_s}),
         R"({"id":"s2","type":"sncf_arrivals","durationSec":20,"stopAreaId":"stop_area:SNCF:87723197","stationLabel":"Lyon Part-Dieu","apiKey":"dummy-sncf","theme":"light"})"},
        {"stock",
         PlaylistItem::stock(keys, {.id = u"k1"_s,
                                    .durationSec = 12,
                                    .textColor = u"#FFFFFF"_s,
                                    .stockSymbol = u"AIR"_s,
                                    .stockLabel = u"Airbus"_s}),
         R"({"id":"k1","type":"stock","durationSec":12,"stockSymbol":"AIR","stockLabel":"Airbus","apiKey":"dummy-twelve","photoApiKey":"dummy-photo","textColor":"#FFFFFF"})"},
        {"calendar",
         PlaylistItem::calendar(keys, {.id = u"a1"_s,
                                       .durationSec = 20,
                                       .calendarId = u"agenda@example.org"_s,
                                       .calendarLabel = u"Agenda"_s,
                                       .maxEvents = 4}),
         R"({"id":"a1","type":"calendar","durationSec":20,"calendarId":"agenda@example.org","calendarLabel":"Agenda","maxEvents":4,"apiKey":"dummy-google"})"},
        {"youtube",
         PlaylistItem::youtube(keys, {.id = u"y1"_s,
                                      .durationSec = 60,
                                      .youtubeChannelId = u"UC123"_s,
                                      .youtubeChannelLabel = u"Chaîne"_s,
                                      .youtubeVideoCount = 2}),
         R"({"id":"y1","type":"youtube","durationSec":60,"youtubeChannelId":"UC123","youtubeChannelLabel":"Chaîne","youtubeVideoCount":2,"apiKey":"dummy-google"})"},
        {"funeral",
         PlaylistItem::funeral({.id = u"f1"_s,
                                .durationSec = 30,
                                .funeralFirstName = u"Jean"_s,
                                .funeralLastName = u"Martin"_s,
                                .funeralBirthDate = u"1940-01-02"_s,
                                .funeralDeathDate = u"2024-03-04"_s,
                                .funeralHeaderText = u"Hommage"_s,
                                .funeralSecondaryText = u""_s,
                                .funeralCeremonyEnabled = true,
                                .funeralCeremonyDateTime = u"2024-03-08T10:30"_s,
                                .funeralCeremonyLocation = u"Église Saint-Jean"_s,
                                .funeralQrEnabled = false,
                                .funeralQrLabel = u"Condoléances"_s,
                                .funeralOccupancyEnabled = true,
                                .funeralOccupiedMessage = u"Salon occupé"_s,
                                .localFilePath = u"/docs/vitrel_media/photo.jpg"_s}),
         R"({"id":"f1","type":"funeral","fileName":null,"durationSec":30,"funeralFirstName":"Jean","funeralLastName":"Martin","funeralBirthDate":"1940-01-02","funeralDeathDate":"2024-03-04","funeralHeaderText":"Hommage","funeralSecondaryText":"","funeralCeremonyEnabled":true,"funeralCeremonyDateTime":"2024-03-08T10:30","funeralCeremonyLocation":"Église Saint-Jean","funeralQrEnabled":false,"funeralOccupancyEnabled":true,"funeralOccupiedMessage":"Salon occupé"})"},
        {"countdown",
         PlaylistItem::countdown({.id = u"d1"_s,
                                  .durationSec = 10,
                                  .bgColor = u"#000000"_s,
                                  .textColor = u"#FFFFFF"_s,
                                  .countdownLabel = u"Ouverture"_s,
                                  .countdownMode = u"daily"_s,
                                  .countdownTarget = u"09:00"_s}),
         R"({"id":"d1","type":"countdown","durationSec":10,"countdownLabel":"Ouverture","countdownMode":"daily","countdownTarget":"09:00","bgColor":"#000000","textColor":"#FFFFFF"})"},
        {"qrCode with its background sent",
         PlaylistItem::qrCode({.id = u"q1"_s,
                               .durationSec = 10,
                               .bgColor = u"#FFFFFF"_s,
                               .textColor = u"#000000"_s,
                               .qrLabel = u"Menu"_s,
                               .qrUrl = u"https://example.org/m"_s,
                               .localFilePath = u"/docs/vitrel_media/bg.jpg"_s})
             .copyWith({.fileName = u"bg.jpg"_s}),
         R"({"id":"q1","type":"qr_code","durationSec":10,"qrLabel":"Menu","qrUrl":"https://example.org/m","bgColor":"#FFFFFF","textColor":"#000000","fileName":"bg.jpg"})"},
        {"kpi",
         PlaylistItem::kpi({.id = u"p1"_s,
                            .durationSec = 10,
                            .bgColor = u"#000000"_s,
                            .textColor = u"#FFFFFF"_s,
                            .kpiSheetCsvUrl = u"https://example.org/k.csv"_s,
                            .kpiLabel = u"Ventes"_s}),
         R"({"id":"p1","type":"kpi","durationSec":10,"kpiSheetCsvUrl":"https://example.org/k.csv","kpiLabel":"Ventes","bgColor":"#000000","textColor":"#FFFFFF"})"},
        {"menu",
         PlaylistItem::menu({.id = u"n1"_s,
                             .durationSec = 10,
                             .bgColor = u"#000000"_s,
                             .textColor = u"#FFFFFF"_s,
                             .menuSheetCsvUrl = u"https://example.org/m.csv"_s,
                             .menuLabel = u"Menu du jour"_s}),
         R"({"id":"n1","type":"menu","durationSec":10,"menuSheetCsvUrl":"https://example.org/m.csv","menuLabel":"Menu du jour","bgColor":"#000000","textColor":"#FFFFFF"})"},
        {"traffic", PlaylistItem::traffic(keys, {.id = u"tr1"_s, .durationSec = 20, .trafficOriginPlaceId = u"o1"_s, .trafficOriginLabel = u"Gare"_s, .trafficDestinationPlaceId = u"d1"_s, .trafficDestinationLabel = u"Aéroport"_s, .theme = u"light"_s}), R"({"id":"tr1","type":"traffic","durationSec":20,"trafficOriginPlaceId":"o1","trafficOriginLabel":"Gare","trafficDestinationPlaceId":"d1","trafficDestinationLabel":"Aéroport","apiKey":"dummy-google","theme":"light"})"},
        {"horoscope", PlaylistItem::horoscope(keys, {.id = u"ho1"_s}),
         R"({"id":"ho1","type":"horoscope","durationSec":15,"apiKey":"dummy-translation"})"},
        {"meetingRoom with its background sent",
         PlaylistItem::meetingRoom(keys,
                                   {.id = u"m1"_s,
                                    .bgColor = u"#0B1D3A"_s,
                                    .meetingRoomCalendarId = u"salle-a@example.org"_s,
                                    .meetingRoomLabel = u"Salle A"_s,
                                    .meetingRoomBgImagePath = u"/docs/vitrel_media/room.jpg"_s})
             .copyWith({.meetingRoomBgImageFileName = u"room.jpg"_s}),
         R"({"id":"m1","type":"meeting_room","durationSec":3600,"meetingRoomCalendarId":"salle-a@example.org","meetingRoomLabel":"Salle A","bgColor":"#0B1D3A","meetingRoomServiceAccountEmail":"dummy@sa.example","meetingRoomServiceAccountKey":"dummy-pem","meetingRoomBgImageFileName":"room.jpg"})"},
        {"unknown module",
         PlaylistItem{
             .id = u"u1"_s,
             .type = PlaylistItemType::unknown,
             .rawType = u"world_clock"_s,
             .durationSec = 20,
             .transition = u"slide"_s,
             .theme = u"dark"_s,
             .extra = parse(
                 R"({"worldClock":{"cities":["Paris","Tokyo"]},"_legalFiles":{"a.pdf":"/docs/a.pdf"}})")},
         R"({"id":"u1","type":"world_clock","worldClock":{"cities":["Paris","Tokyo"]},"durationSec":20,"transition":"slide","theme":"dark"})"},
    };
}

} // namespace

// Dumping pins the whole form at once: key order, number formatting and nulls, not just values.
TEST(PlaylistItem, PlayerFormOfEachKindIsWrittenKeyForKey)
{
    // Must hold the same values as the keys inside typicalItems. Traffic and horoscope read their
    // key from this argument when writing.
    const ApiKeys keys = dummyApiKeys();
    // typicalItems builds fresh items on each call, so no test can change another test's rows.
    for (const FormCase &c : typicalItems()) {
        SCOPED_TRACE(c.name);
        // On a mismatch gtest prints both strings, and the trace above names the row.
        EXPECT_EQ(c.item.toJson(keys).dump(), c.player);
    }
}

// Round trip through the local form: fromJson takes no keys, so the item must come back equal from
// the local JSON alone.
TEST(PlaylistItem, LocalFormReadsBackAsTheSameItem)
{
    const ApiKeys keys = dummyApiKeys();
    for (const FormCase &c : typicalItems()) {
        SCOPED_TRACE(c.name);
        // The local form is the player form plus the underscore keys that stay on the device. The
        // edge-case table shows their exact placement.
        const Json local = c.item.toLocalJson(keys);
        // Read from a text parsed for it, whose values the item takes, and from a form kept.
        const PlaylistItem back = PlaylistItem::fromJson(Json::parse(local.dump()));
        // Uses PlaylistItem equality, which also covers extra, so a known key landing in extra by
        // mistake fails here.
        EXPECT_EQ(back, c.item);
        // Writing the read-back item must give the same local form again, so repeated saves are
        // stable.
        EXPECT_EQ(back.toLocalJson(keys), local);
        // Reading the kept Json directly must agree with reading its reparsed text.
        EXPECT_EQ(PlaylistItem::fromJson(local), c.item);
    }
}

// Traffic and horoscope take their key from the ApiKeys passed to toJson, while calendar keeps the
// copy it got at creation.
TEST(PlaylistItem, TrafficAndHoroscopeCarryTheCurrentKeyOthersTheirOwnCopy)
{
    const ApiKeys old = dummyApiKeys();
    // A copy of the old keys with only the Google and translation keys changed, so any difference
    // comes from those two.
    ApiKeys renewed = old;
    renewed.googleApiKey = u"renewed-google"_s;
    renewed.translationApiKey = u"renewed-translation"_s;

    // All three items are created with the old keys; only the keys passed when writing differ.
    const PlaylistItem traffic = PlaylistItem::traffic(old, {.id = u"t"_s, .durationSec = 20});
    const PlaylistItem horoscope = PlaylistItem::horoscope(old, {.id = u"h"_s});
    const PlaylistItem calendar = PlaylistItem::calendar(old, {.id = u"c"_s, .durationSec = 20});
    EXPECT_EQ(traffic.toJson(renewed)["apiKey"], "renewed-google");
    EXPECT_EQ(horoscope.toJson(renewed)["apiKey"], "renewed-translation");
    // Calendar still writes dummy-google, the value from the old keys, even though the renewed
    // keys carry another Google key.
    EXPECT_EQ(calendar.toJson(renewed)["apiKey"], "dummy-google");
}

// Each row checks both written forms of one item built to hit a corner case.
TEST(PlaylistItem, EdgeCasesOfTheWrittenForms)
{
    // Local to this test: unlike FormCase, a row can give a separate local form.
    struct Case
    {
        const char *name;
        PlaylistItem item;
        const char *player;
        // Most rows have no local-only fields, so their two forms match and one string serves
        // both.
        const char *local = nullptr; // same as the player form when null
    };
    // Worked numbers in these rows: durationSec 7.9 reads as 7, and -2.5 as -2, not -3, because
    // the value is truncated toward zero. A fontSize of 30 is written as 30.0. The type Image
    // differs from image only in case, so it is unknown and writes just its duration, transition
    // and theme, dropping fileName and fit. On the weather row built directly, apiKey is an empty
    // string despite the dummy keys, because weather writes its own stored copy. Extra keys that
    // the kind also writes keep their position from extra but take the field's value: durationSec
    // 10, not 99.
    const Case cases[] = {
        {"no type reads as unknown with an empty raw type",
         PlaylistItem::fromJson(parse(R"({"id":"a","durationSec":5})")),
         R"({"id":"a","type":"","durationSec":5})"},
        {"another case of a wire name is unknown; only its duration, transition and theme are "
         "written",
         PlaylistItem::fromJson(parse(
             R"({"id":"b","type":"Image","fileName":"b.jpg","durationSec":10,"fit":"contain","transition":"fade","theme":"x"})")),
         R"({"id":"b","type":"Image","durationSec":10,"transition":"fade","theme":"x"})"},
        {"numbers: integer part of the duration, size kept real",
         PlaylistItem::fromJson(parse(R"({"type":"text","durationSec":7.9,"fontSize":30})")),
         R"({"id":"","type":"text","durationSec":7,"text":"","bgColor":"#000000","textColor":"#FFFFFF","fontSize":30.0,"textAlign":"center"})"},
        {"truncation toward zero",
         PlaylistItem::fromJson(parse(R"({"type":"rss","durationSec":-2.5})")),
         R"({"id":"","type":"rss","durationSec":-2,"feedUrl":"","feedLabel":""})"},
        {"image defaults", PlaylistItem{.id = u"d"_s, .type = PlaylistItemType::image},
         R"({"id":"d","type":"image","fileName":null,"durationSec":null,"fit":"cover","transition":"fade"})"},
        {"video defaults", PlaylistItem{.id = u"e"_s, .type = PlaylistItemType::video},
         R"({"id":"e","type":"video","fileName":null,"durationSec":null,"mute":false,"fit":"cover","transition":"none"})"},
        {"empty font family and file name are left out",
         PlaylistItem{.id = u"f"_s,
                      .type = PlaylistItemType::text,
                      .durationSec = 5,
                      .fileName = u""_s,
                      .fontFamily = u""_s},
         R"({"id":"f","type":"text","durationSec":5,"text":"","bgColor":"#000000","textColor":"#FFFFFF","fontSize":48.0,"textAlign":"center"})"},
        {"a digital clock has no style key",
         PlaylistItem{.id = u"g"_s,
                      .type = PlaylistItemType::clock,
                      .durationSec = 5,
                      .clockStyle = u"digital"_s},
         R"({"id":"g","type":"clock","durationSec":5,"format":"HH:mm","bgColor":"#000000","textColor":"#FFFFFF"})"},
        {"funeral: ceremony off hides its values; occupancy with a blank message",
         PlaylistItem{.id = u"h"_s,
                      .type = PlaylistItemType::funeral,
                      .durationSec = 5,
                      .funeralCeremonyEnabled = false,
                      .funeralCeremonyDateTime = u"2024-03-08T10:30"_s,
                      .funeralCeremonyLocation = u"Église"_s,
                      .funeralQrEnabled = true,
                      .funeralOccupancyEnabled = true,
                      .funeralOccupiedMessage = u" \t "_s},
         R"({"id":"h","type":"funeral","fileName":null,"durationSec":5,"funeralFirstName":"","funeralLastName":"","funeralBirthDate":"","funeralDeathDate":"","funeralHeaderText":"","funeralSecondaryText":"","funeralCeremonyEnabled":false,"funeralQrEnabled":true,"funeralQrLabel":"","funeralQrUrl":"","funeralOccupancyEnabled":true})"},
        {"occupied message is trimmed; occupancy off writes neither key",
         PlaylistItem{.id = u"h2"_s,
                      .type = PlaylistItemType::funeral,
                      .funeralOccupancyEnabled = true,
                      .funeralOccupiedMessage = u"  Salon occupé \n"_s},
         R"({"id":"h2","type":"funeral","fileName":null,"durationSec":null,"funeralFirstName":"","funeralLastName":"","funeralBirthDate":"","funeralDeathDate":"","funeralHeaderText":"","funeralSecondaryText":"","funeralCeremonyEnabled":false,"funeralQrEnabled":false,"funeralOccupancyEnabled":true,"funeralOccupiedMessage":"Salon occupé"})"},
        {"local keys stay local, others travel",
         PlaylistItem{.id = u"i"_s,
                      .type = PlaylistItemType::image,
                      .durationSec = 10,
                      .meetingRoomBgImagePath = u""_s,
                      .localFilePath = u"/docs/vitrel_media/i.jpg"_s,
                      .batchGroupId = u"batch"_s,
                      .extra =
                          parse(R"({"_legalFiles":{"a.pdf":"/docs/a.pdf"},"source":"unsplash"})")},
         R"({"id":"i","type":"image","source":"unsplash","fileName":null,"durationSec":10,"fit":"cover","transition":"fade"})",
         R"({"id":"i","type":"image","source":"unsplash","fileName":null,"durationSec":10,"fit":"cover","transition":"fade","_localFilePath":"/docs/vitrel_media/i.jpg","_batchGroupId":"batch","_meetingRoomBgImagePath":"","_legalFiles":{"a.pdf":"/docs/a.pdf"}})"},
        {"an extra key also written by the kind keeps its first position and the field's value",
         PlaylistItem{.id = u"j"_s,
                      .type = PlaylistItemType::image,
                      .durationSec = 10,
                      .extra = parse(R"({"durationSec":99})")},
         R"({"id":"j","type":"image","durationSec":10,"fileName":null,"fit":"cover","transition":"fade"})"},
        {"several shared keys",
         PlaylistItem{.id = u"j2"_s,
                      .type = PlaylistItemType::weather,
                      .durationSec = 10,
                      .extra = parse(R"({"apiKey":"stale","headerLogo":true,"city":"Paris"})")},
         R"({"id":"j2","type":"weather","apiKey":"","headerLogo":true,"city":"","durationSec":10,"units":"metric"})"},
        {"weather keeps a light theme",
         PlaylistItem{.id = u"k"_s,
                      .type = PlaylistItemType::weather,
                      .durationSec = 10,
                      .theme = u"light"_s},
         R"({"id":"k","type":"weather","durationSec":10,"city":"","units":"metric","apiKey":"","theme":"light"})"},
        {"a text slide never writes a theme",
         PlaylistItem{
             .id = u"l"_s, .type = PlaylistItemType::text, .durationSec = 10, .theme = u"light"_s},
         R"({"id":"l","type":"text","durationSec":10,"text":"","bgColor":"#000000","textColor":"#FFFFFF","fontSize":48.0,"textAlign":"center"})"},
        {"an unknown item writes its theme as stored and \"unknown\" without a raw type",
         PlaylistItem{.id = u"m"_s,
                      .type = PlaylistItemType::unknown,
                      .durationSec = 10,
                      .theme = u"dark"_s},
         R"({"id":"m","type":"unknown","durationSec":10,"theme":"dark"})"},
        {"web page not interactive",
         PlaylistItem{.id = u"n"_s,
                      .type = PlaylistItemType::html,
                      .durationSec = 10,
                      .htmlInteractive = false},
         R"({"id":"n","type":"html","durationSec":10,"url":""})"},
    };
    // These keys hold non-empty values, so an empty apiKey in a row must come from the item
    // itself.
    const ApiKeys keys = dummyApiKeys();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every row is checked against the player form first.
        EXPECT_EQ(c.item.toJson(keys).dump(), c.player);
        // A null local string means the local form must equal the player form exactly.
        EXPECT_EQ(c.item.toLocalJson(keys).dump(), c.local ? c.local : c.player);
    }
}

// The reader fills every known field whatever the kind, and keeps any key it does not know in
// extra, in input order.
TEST(PlaylistItem, ReaderKeepsUnknownKeysAndFillsKnownFieldsOfAnyKind)
{
    // Mixes unknown keys, a local key, nulls and fields that belong to other kinds, all under a
    // type that differs from image only in case.
    const PlaylistItem item = PlaylistItem::fromJson(parse(
        R"({"round":{"style":"neon","hands":[1,2]},"type":"Image","fileName":"b.jpg","durationSec":null,"mute":true,"_localFilePath":"/p","_legalFiles":{},"theme":"dark","zeta":1.5})"));
    // The match is case-sensitive, so Image is not image.
    EXPECT_EQ(item.type, PlaylistItemType::unknown);
    // rawType keeps the spelling as read, which is what the writer puts back as type for an
    // unknown item.
    EXPECT_EQ(item.rawType, u"Image"_s);
    // A missing id reads as an empty string, not as an absent value.
    EXPECT_EQ(item.id, u""_s);
    EXPECT_EQ(item.fileName, u"b.jpg"_s);
    // A null duration leaves durationSec unset.
    EXPECT_FALSE(item.durationSec);
    // mute is filled even though the item is not a video.
    EXPECT_EQ(item.mute, true);
    // _localFilePath goes into its field, but _legalFiles has no field and stays in extra.
    EXPECT_EQ(item.localFilePath, u"/p"_s);
    EXPECT_EQ(item.theme, u"dark"_s);
    // Only round, _legalFiles and zeta are left in extra. Every key the reader knows is removed,
    // and the rest keep their input order.
    EXPECT_EQ(item.extra.dump(),
              R"({"round":{"style":"neon","hands":[1,2]},"_legalFiles":{},"zeta":1.5})");

    // A known type, given a field that belongs to Google reviews.
    const PlaylistItem known =
        PlaylistItem::fromJson(parse(R"({"type":"weather","reviewsPerPage":4})"));
    EXPECT_EQ(known.type, PlaylistItemType::weather);
    // A recognised type leaves rawType unset; it is filled only when the type is unknown.
    EXPECT_FALSE(known.rawType);
    EXPECT_EQ(known.reviewsPerPage, 4);
    // No theme key means no theme, rather than a default.
    EXPECT_FALSE(known.theme);
}

// An item read from outside may carry any number of keys we do not know; reading and writing it
// must cost time in proportion to them (a version that searched the item at each key needs
// minutes here under the sanitizers). bench_item_json prints the costs.
TEST(PlaylistItem, ItemWithManyUnknownKeysReadsAndWritesWhole)
{
    // 40,000 keys: 10,000 named _localN and 30,000 named extraN.
    constexpr int keyCount = 40'000;
    QByteArray text = R"({"id":"big","type":"text","text":"Bonjour",)";
    for (int i = 0; i < keyCount; ++i) {
        // Every fourth key stays on this computer.
        text += (i % 4 == 0 ? "\"_local" : "\"extra") + QByteArray::number(i) +
                "\":" + QByteArray::number(i) + ",";
    }
    text += R"("durationSec":12})";
    // This parser returns an empty optional instead of an item, and the ASSERT stops the test
    // before it is dereferenced.
    const std::optional<Json> object = json::parse(text);
    ASSERT_TRUE(object);

    const PlaylistItem item = PlaylistItem::fromJson(*object);
    // All 40,000 are kept in extra, including the _localN keys, since none of them is a known
    // local key.
    EXPECT_EQ(item.extra.size(), std::size_t(keyCount));
    EXPECT_EQ(item.text, QStringLiteral("Bonjour"));
    // The duration is read correctly even though it comes after every unknown key.
    EXPECT_EQ(item.durationSec, 12);

    const Json player = item.toJson(dummyApiKeys());
    // The player form has 30,000 extraN keys plus the 8 keys of a text slide: id, type,
    // durationSec, text, bgColor, textColor, fontSize and textAlign.
    EXPECT_EQ(player.size(), std::size_t(keyCount / 4 * 3 + 8));
    // After id and type come the extras. _local0 is dropped, so the first one is extra1, and text
    // moves behind them with the kind's own keys.
    EXPECT_EQ(std::next(player.begin(), 2).key(), "extra1");
    EXPECT_FALSE(player.contains("_local0"));

    const Json local = item.toLocalJson(dummyApiKeys());
    // All 10,000 _localN keys come back in the local form. No local-only field is set, so nothing
    // else is added beyond the 8 kind keys.
    EXPECT_EQ(local.size(), std::size_t(keyCount + 8));
    // 39996 is the last multiple of 4 below 40,000, so it is the final local key written.
    EXPECT_EQ(local.at("_local39996"), 39996);
    // Compared without printing: a failure would show 40,000 keys twice.
    EXPECT_TRUE(PlaylistItem::fromJson(local).toLocalJson(dummyApiKeys()) == local);
}

// A value of the wrong JSON type throws JsonTypeError, and the error names the key in both key()
// and the message.
TEST(PlaylistItem, WrongJsonTypeFailsNamingTheKey)
{
    struct Case
    {
        const char *json;
        const char *key;
    };
    // The last two rows show that the reader's own order of reads decides which key is named, not
    // the key order in the text: durationSec is read before theme, and id before mute.
    const Case cases[] = {
        {R"({"durationSec":"10"})", "durationSec"},
        {R"({"fileName":3})", "fileName"},
        {R"({"mute":"true"})", "mute"},
        {R"({"id":7})", "id"},
        {R"({"type":["image"]})", "type"},
        {R"({"fontSize":"48"})", "fontSize"},
        {R"({"maxEvents":true})", "maxEvents"},
        {R"({"funeralQrEnabled":1})", "funeralQrEnabled"},
        {R"({"_batchGroupId":{}})", "_batchGroupId"},
        {R"({"theme":false})", "theme"},
        // Of several wrong values, the one read first names the failure, wherever it stands.
        {R"({"theme":false,"durationSec":"10"})", "durationSec"},
        {R"({"mute":"oui","id":7})", "id"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // The result is discarded; only whether it throws matters.
            PlaylistItem::fromJson(parse(c.json));
            // Reached only if fromJson returned normally, so a silently accepted wrong type fails
            // the row.
            ADD_FAILURE() << "no error";
        } catch (const JsonTypeError &error) {
            EXPECT_EQ(error.key(), c.key);
            // The message must contain the key's name, not just carry it in key().
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.key)));
        }
    }
    // A top-level array or string is not an object, and is rejected with the same error type.
    EXPECT_THROW(PlaylistItem::fromJson(parse("[1,2]")), JsonTypeError);
    EXPECT_THROW(PlaylistItem::fromJson(parse(R"("image")")), JsonTypeError);
    // Nulls and keys outside the known set are never a failure.
    EXPECT_NO_THROW(
        PlaylistItem::fromJson(parse(R"({"id":null,"mute":null,"rawType":5,"extra":[1]})")));
}

// copyWith returns a new item in which only the given fields differ; the original is left as it
// was.
TEST(PlaylistItem, CopyWithChangesOnlyWhatItIsGiven)
{
    const PlaylistItem item = PlaylistItem::image(
        {.id = u"a"_s, .durationSec = 10, .localFilePath = u"/x.jpg"_s, .batchGroupId = u"b"_s});

    // Empty changes must give an equal item, including the path and batch id set by the factory.
    EXPECT_EQ(item.copyWith({}), item);

    const PlaylistItem changed = item.copyWith({.id = u"z"_s,
                                                .durationSec = 20,
                                                .fileName = u"x.jpg"_s,
                                                .fit = u"contain"_s,
                                                .transition = u"slide"_s,
                                                .meetingRoomBgImageFileName = u"bg.jpg"_s,
                                                .extra = parse(R"({"source":"local"})")});
    // Expected value built field by field from the original, so any other field that changed would
    // break the equality.
    PlaylistItem expected = item;
    expected.id = u"z"_s;
    expected.durationSec = 20;
    expected.fileName = u"x.jpg"_s;
    expected.fit = u"contain"_s;
    expected.transition = u"slide"_s;
    expected.meetingRoomBgImageFileName = u"bg.jpg"_s;
    expected.extra = parse(R"({"source":"local"})");
    EXPECT_EQ(changed, expected);

    // When durationSec and clearDurationSec are both given, the clear wins and the result has no
    // duration.
    EXPECT_FALSE(item.copyWith({.durationSec = 20, .clearDurationSec = true}).durationSec);
}

// Each kind is checked against truth tables written here, so adding a kind to allPlaylistItemTypes
// forces a decision below.
TEST(PlaylistItem, KindPredicates)
{
    using T = PlaylistItemType;
    // With no path argument, localFilePath stays unset; that is the case where only some kinds
    // count as media.
    const auto item = [](T type, std::optional<QString> path = std::nullopt) {
        return PlaylistItem{.id = u"x"_s, .type = type, .localFilePath = std::move(path)};
    };
    for (const T type : allPlaylistItemTypes) {
        SCOPED_TRACE(wireName(type).toStdString());
        // Eight kinds support a theme; text, clock and the other kinds do not.
        const bool themable = type == T::weather || type == T::googleReviews || type == T::sncf ||
                              type == T::sncfArrivals || type == T::stock || type == T::calendar ||
                              type == T::traffic || type == T::horoscope;
        EXPECT_EQ(item(type).supportsTheme(), themable);

        // Image, video and funeral are media even without a file.
        const bool alwaysMedia = type == T::image || type == T::video || type == T::funeral;
        // These seven kinds are media only when localFilePath holds a value.
        const bool mediaWithFile = type == T::text || type == T::countdown || type == T::qrCode ||
                                   type == T::clock || type == T::menu || type == T::kpi ||
                                   type == T::meetingRoom;
        EXPECT_EQ(item(type).isMedia(), alwaysMedia);
        // QString() is an empty but present value, so presence, not content, decides for the
        // seven.
        EXPECT_EQ(item(type, QString()).isMedia(), alwaysMedia || mediaWithFile);
    }

    // The meeting-room source is told apart by the value stored in meetingRoomServiceAccountEmail.
    struct RoomCase
    {
        std::optional<QString> firstHalf;
        bool microsoft365;
    };
    // ms365site: and ms365: prefixes count, in lower case only. An email address, an upper-case
    // prefix or no value do not.
    const RoomCase rooms[] = {
        {u"ms365site:conn-1"_s, true},  {u"ms365:conn-1"_s, true}, {u"service@sa.example"_s, false},
        {u"MS365SITE:conn-1"_s, false}, {std::nullopt, false},
    };
    for (const RoomCase &c : rooms) {
        const PlaylistItem room{
            .id = u"r"_s, .type = T::meetingRoom, .meetingRoomServiceAccountEmail = c.firstHalf};
        // The streamed value labels the failing row, with (none) for the unset case.
        EXPECT_EQ(room.isMicrosoft365MeetingRoom(), c.microsoft365)
            << c.firstHalf.value_or(u"(none)"_s).toStdString();
    }
}

// Every kind must survive wireName then typeFromWire unchanged, and the match is exact.
TEST(PlaylistItemType, WireNamesAreExactAndCaseSensitive)
{
    for (const PlaylistItemType type : allPlaylistItemTypes) {
        EXPECT_EQ(typeFromWire(wireName(type)), type) << wireName(type).toStdString();
    }
    // Multi-word kinds use snake_case on the wire, not their enumerator spelling.
    EXPECT_EQ(wireName(PlaylistItemType::googleReviews), u"google_reviews"_s);
    EXPECT_EQ(wireName(PlaylistItemType::qrCode), u"qr_code"_s);
    EXPECT_EQ(wireName(PlaylistItemType::meetingRoom), u"meeting_room"_s);
    // Case differences, the camelCase enumerator name and the empty string all map to unknown.
    EXPECT_EQ(typeFromWire(u"Image"), PlaylistItemType::unknown);
    EXPECT_EQ(typeFromWire(u"googleReviews"), PlaylistItemType::unknown);
    EXPECT_EQ(typeFromWire(u""), PlaylistItemType::unknown);
    // Pins the enumerator's integer value, so inserting or reordering kinds before meetingRoom
    // fails here.
    EXPECT_EQ(static_cast<int>(PlaylistItemType::meetingRoom), 20);
}
