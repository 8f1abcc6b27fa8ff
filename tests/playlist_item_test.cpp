/*
 * Tests how PlaylistItem turns into two JSON forms and back. toJson gives the form sent to a
 * player, and toLocalJson adds underscore-prefixed keys for data kept only on the device. fromJson
 * reads either form back. typicalItems builds one item of each kind through its factory and pairs
 * it with the exact text its player form must dump to. The first two tests share that table: one
 * compares text, the other round-trips the local form. The remaining tests cover edge cases of the
 * written forms, how API keys are chosen, type errors, copyWith, kind predicates and wire names.
 */
#include "models/playlist_item.h"

#include "support/playlist_item_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vp;
using vp::test::dummyApiKeys;

namespace {

// Wraps Json::parse so the case tables can build extra blobs and reader input straight from
// literal text.
Json parse(const char *text)
{
    return Json::parse(text);
}

// A labelled item and its expected player text. The check compares dumped strings byte for byte,
// so key order and number formatting (fontSize 30.0 against durationSec 10) are both part of what
// is checked.
struct FormCase
{
    // Passed to SCOPED_TRACE so a failing entry is reported by this label.
    const char *name;
    PlaylistItem item;
    // Expected output of toJson(...).dump() for the item, with keys in the exact order they must
    // be written.
    const char *player;
};

// One typical item of each kind, with its exact player form.
std::vector<FormCase> typicalItems()
{
    // Keyed kinds take these keys in their factories. The expected strings show the dummy values
    // coming back out, such as weather's apiKey "dummy-owm" and photoApiKey "dummy-photo".
    const ApiKeys keys = dummyApiKeys();
    // The factories fill in more than they are given. Horoscope, given only an id, writes
    // durationSec 15. meetingRoom writes durationSec 3600 plus a service account email and key
    // taken from the keys. Image and funeral write fileName null, and localFilePath and
    // batchGroupId never appear in the player form. copyWith adding a file name to qrCode puts
    // fileName last. The unknown module writes rawType as its type and its extra keys right after
    // id and type, but drops _legalFiles.
    return {
        {"image",
         PlaylistItem::image({.id = "i1",
                              .durationSec = 10,
                              .localFilePath = "/docs/vitrel_media/a.jpg",
                              .batchGroupId = "b1"}),
         R"({"id":"i1","type":"image","fileName":null,"durationSec":10,"fit":"cover","transition":"fade"})"},
        {"video", PlaylistItem::video({.id = "v1", .localFilePath = "/docs/vitrel_media/v.mp4"}),
         R"({"id":"v1","type":"video","fileName":null,"durationSec":null,"mute":false,"fit":"cover","transition":"none"})"},
        {"text",
         PlaylistItem::textSlide({.id = "t1",
                                  .durationSec = 8,
                                  .text = "Bonjour à tous",
                                  .bgColor = "#112233",
                                  .textColor = "#FFFFFF",
                                  .fontSize = 30,
                                  .fontFamily = "Roboto",
                                  .textAlign = "left"}),
         R"({"id":"t1","type":"text","durationSec":8,"text":"Bonjour à tous","bgColor":"#112233","textColor":"#FFFFFF","fontSize":30.0,"textAlign":"left","fontFamily":"Roboto"})"},
        {"clock",
         PlaylistItem::clock({.id = "c1",
                              .durationSec = 10,
                              .bgColor = "#000000",
                              .textColor = "#FFFFFF",
                              .format = "HH:mm:ss",
                              .clockStyle = "analog"}),
         R"({"id":"c1","type":"clock","durationSec":10,"format":"HH:mm:ss","bgColor":"#000000","textColor":"#FFFFFF","clockStyle":"analog"})"},
        {"html",
         PlaylistItem::html({.id = "h1",
                             .durationSec = 30,
                             .url = "https://example.org",
                             .htmlInteractive = true}),
         R"({"id":"h1","type":"html","durationSec":30,"url":"https://example.org","htmlInteractive":true})"},
        {"weather",
         PlaylistItem::weather(keys, {.id = "w1",
                                      .durationSec = 15,
                                      .bgColor = "#223344",
                                      .city = "Lyon",
                                      .units = "metric",
                                      .theme = "light"}),
         R"({"id":"w1","type":"weather","durationSec":15,"city":"Lyon","units":"metric","apiKey":"dummy-owm","photoApiKey":"dummy-photo","bgColor":"#223344","theme":"light"})"},
        {"googleReviews",
         PlaylistItem::googleReviews(keys, {.id = "g1",
                                            .durationSec = 20,
                                            .placeId = "place-1",
                                            .businessName = "Café du Port",
                                            .reviewsPerPage = 3,
                                            .theme = "dark"}),
         R"({"id":"g1","type":"google_reviews","durationSec":20,"placeId":"place-1","businessName":"Café du Port","reviewsPerPage":3,"apiKey":"dummy-google"})"},
        {"rss",
         PlaylistItem::rss({.id = "r1",
                            .durationSec = 20,
                            .feedUrl = "https://example.org/rss",
                            .feedLabel = "Actualités"}),
         R"({"id":"r1","type":"rss","durationSec":20,"feedUrl":"https://example.org/rss","feedLabel":"Actualités"})"},
        {"sncf",
         PlaylistItem::sncf(keys, {.id = "s1",
                                   .durationSec = 20,
                                   .stopAreaId = "stop_area:SNCF:87723197",
                                   .stationLabel = "Lyon Part-Dieu"}),
         R"({"id":"s1","type":"sncf","durationSec":20,"stopAreaId":"stop_area:SNCF:87723197","stationLabel":"Lyon Part-Dieu","apiKey":"dummy-sncf"})"},
        {"sncfArrivals",
         PlaylistItem::sncfArrivals(keys, {.id = "s2",
                                           .durationSec = 20,
                                           .stopAreaId = "stop_area:SNCF:87723197",
                                           .stationLabel = "Lyon Part-Dieu",
                                           .theme = "light"}),
         R"({"id":"s2","type":"sncf_arrivals","durationSec":20,"stopAreaId":"stop_area:SNCF:87723197","stationLabel":"Lyon Part-Dieu","apiKey":"dummy-sncf","theme":"light"})"},
        {"stock",
         PlaylistItem::stock(keys, {.id = "k1",
                                    .durationSec = 12,
                                    .textColor = "#FFFFFF",
                                    .stockSymbol = "AIR",
                                    .stockLabel = "Airbus"}),
         R"({"id":"k1","type":"stock","durationSec":12,"stockSymbol":"AIR","stockLabel":"Airbus","apiKey":"dummy-twelve","photoApiKey":"dummy-photo","textColor":"#FFFFFF"})"},
        {"calendar",
         PlaylistItem::calendar(keys, {.id = "a1",
                                       .durationSec = 20,
                                       .calendarId = "agenda@example.org",
                                       .calendarLabel = "Agenda",
                                       .maxEvents = 4}),
         R"({"id":"a1","type":"calendar","durationSec":20,"calendarId":"agenda@example.org","calendarLabel":"Agenda","maxEvents":4,"apiKey":"dummy-google"})"},
        {"youtube",
         PlaylistItem::youtube(keys, {.id = "y1",
                                      .durationSec = 60,
                                      .youtubeChannelId = "UC123",
                                      .youtubeChannelLabel = "Chaîne",
                                      .youtubeVideoCount = 2}),
         R"({"id":"y1","type":"youtube","durationSec":60,"youtubeChannelId":"UC123","youtubeChannelLabel":"Chaîne","youtubeVideoCount":2,"apiKey":"dummy-google"})"},
        {"funeral",
         PlaylistItem::funeral({.id = "f1",
                                .durationSec = 30,
                                .funeralFirstName = "Jean",
                                .funeralLastName = "Martin",
                                .funeralBirthDate = "1940-01-02",
                                .funeralDeathDate = "2024-03-04",
                                .funeralHeaderText = "Hommage",
                                .funeralSecondaryText = "",
                                .funeralCeremonyEnabled = true,
                                .funeralCeremonyDateTime = "2024-03-08T10:30",
                                .funeralCeremonyLocation = "Église Saint-Jean",
                                .funeralQrEnabled = false,
                                .funeralQrLabel = "Condoléances",
                                .funeralOccupancyEnabled = true,
                                .funeralOccupiedMessage = "Salon occupé",
                                .localFilePath = "/docs/vitrel_media/photo.jpg"}),
         R"({"id":"f1","type":"funeral","fileName":null,"durationSec":30,"funeralFirstName":"Jean","funeralLastName":"Martin","funeralBirthDate":"1940-01-02","funeralDeathDate":"2024-03-04","funeralHeaderText":"Hommage","funeralSecondaryText":"","funeralCeremonyEnabled":true,"funeralCeremonyDateTime":"2024-03-08T10:30","funeralCeremonyLocation":"Église Saint-Jean","funeralQrEnabled":false,"funeralOccupancyEnabled":true,"funeralOccupiedMessage":"Salon occupé"})"},
        {"countdown",
         PlaylistItem::countdown({.id = "d1",
                                  .durationSec = 10,
                                  .bgColor = "#000000",
                                  .textColor = "#FFFFFF",
                                  .countdownLabel = "Ouverture",
                                  .countdownMode = "daily",
                                  .countdownTarget = "09:00"}),
         R"({"id":"d1","type":"countdown","durationSec":10,"countdownLabel":"Ouverture","countdownMode":"daily","countdownTarget":"09:00","bgColor":"#000000","textColor":"#FFFFFF"})"},
        {"qrCode with its background sent",
         PlaylistItem::qrCode({.id = "q1",
                               .durationSec = 10,
                               .bgColor = "#FFFFFF",
                               .textColor = "#000000",
                               .qrLabel = "Menu",
                               .qrUrl = "https://example.org/m",
                               .localFilePath = "/docs/vitrel_media/bg.jpg"})
             .copyWith({.fileName = "bg.jpg"}),
         R"({"id":"q1","type":"qr_code","durationSec":10,"qrLabel":"Menu","qrUrl":"https://example.org/m","bgColor":"#FFFFFF","textColor":"#000000","fileName":"bg.jpg"})"},
        {"kpi",
         PlaylistItem::kpi({.id = "p1",
                            .durationSec = 10,
                            .bgColor = "#000000",
                            .textColor = "#FFFFFF",
                            .kpiSheetCsvUrl = "https://example.org/k.csv",
                            .kpiLabel = "Ventes"}),
         R"({"id":"p1","type":"kpi","durationSec":10,"kpiSheetCsvUrl":"https://example.org/k.csv","kpiLabel":"Ventes","bgColor":"#000000","textColor":"#FFFFFF"})"},
        {"menu",
         PlaylistItem::menu({.id = "n1",
                             .durationSec = 10,
                             .bgColor = "#000000",
                             .textColor = "#FFFFFF",
                             .menuSheetCsvUrl = "https://example.org/m.csv",
                             .menuLabel = "Menu du jour"}),
         R"({"id":"n1","type":"menu","durationSec":10,"menuSheetCsvUrl":"https://example.org/m.csv","menuLabel":"Menu du jour","bgColor":"#000000","textColor":"#FFFFFF"})"},
        {"traffic", PlaylistItem::traffic(keys, {.id = "tr1", .durationSec = 20, .trafficOriginPlaceId = "o1", .trafficOriginLabel = "Gare", .trafficDestinationPlaceId = "d1", .trafficDestinationLabel = "Aéroport", .theme = "light"}), R"({"id":"tr1","type":"traffic","durationSec":20,"trafficOriginPlaceId":"o1","trafficOriginLabel":"Gare","trafficDestinationPlaceId":"d1","trafficDestinationLabel":"Aéroport","apiKey":"dummy-google","theme":"light"})"},
        {"horoscope", PlaylistItem::horoscope(keys, {.id = "ho1"}),
         R"({"id":"ho1","type":"horoscope","durationSec":15,"apiKey":"dummy-translation"})"},
        {"meetingRoom with its background sent",
         PlaylistItem::meetingRoom(keys, {.id = "m1",
                                          .bgColor = "#0B1D3A",
                                          .meetingRoomCalendarId = "salle-a@example.org",
                                          .meetingRoomLabel = "Salle A",
                                          .meetingRoomBgImagePath = "/docs/vitrel_media/room.jpg"})
             .copyWith({.meetingRoomBgImageFileName = "room.jpg"}),
         R"({"id":"m1","type":"meeting_room","durationSec":3600,"meetingRoomCalendarId":"salle-a@example.org","meetingRoomLabel":"Salle A","bgColor":"#0B1D3A","meetingRoomServiceAccountEmail":"dummy@sa.example","meetingRoomServiceAccountKey":"dummy-pem","meetingRoomBgImageFileName":"room.jpg"})"},
        {"unknown module",
         PlaylistItem{
             .id = "u1",
             .type = PlaylistItemType::unknown,
             .rawType = "world_clock",
             .durationSec = 20,
             .transition = "slide",
             .theme = "dark",
             .extra = parse(
                 R"({"worldClock":{"cities":["Paris","Tokyo"]},"_legalFiles":{"a.pdf":"/docs/a.pdf"}})")},
         R"({"id":"u1","type":"world_clock","worldClock":{"cities":["Paris","Tokyo"]},"durationSec":20,"transition":"slide","theme":"dark"})"},
    };
}

} // namespace

// Because dumps are compared as text, any change in key order, in a default value, or in writing
// an integer as a real fails this test for that kind.
TEST(PlaylistItem, PlayerFormOfEachKindIsWrittenKeyForKey)
{
    const ApiKeys keys = dummyApiKeys();
    // These keys must equal the ones the items were built with. Traffic and horoscope read apiKey
    // from the keys handed to toJson at write time, and the other keyed kinds write the copy they
    // stored when built.
    for (const FormCase &c : typicalItems()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.toJson(keys).dump(), c.player);
    }
}

// The local form must lose nothing. Reading it back has to give an item equal field by field, and
// writing that item again has to give the same local JSON.
TEST(PlaylistItem, LocalFormReadsBackAsTheSameItem)
{
    const ApiKeys keys = dummyApiKeys();
    for (const FormCase &c : typicalItems()) {
        SCOPED_TRACE(c.name);
        const Json local = c.item.toLocalJson(keys);
        // Going through dumped text rather than reusing the Json object means the round trip also
        // covers how numbers and nested values survive real serialization.
        const PlaylistItem back = PlaylistItem::fromJson(Json::parse(local.dump()));
        EXPECT_EQ(back, c.item);
        // A second write is compared as well as the item, so a reader that fills fields the writer
        // never emits would still be caught.
        EXPECT_EQ(back.toLocalJson(keys), local);
    }
}

// Two key policies side by side. Built with old and written with renewed, traffic sends
// "renewed-google" and horoscope "renewed-translation", while calendar still sends the
// "dummy-google" it captured when it was created.
TEST(PlaylistItem, TrafficAndHoroscopeCarryTheCurrentKeyOthersTheirOwnCopy)
{
    const ApiKeys old = dummyApiKeys();
    // Only the google and translation keys differ from old, so any change in the written apiKey
    // can come only from which policy the kind uses.
    ApiKeys renewed = old;
    renewed.googleApiKey = "renewed-google";
    renewed.translationApiKey = "renewed-translation";

    const PlaylistItem traffic = PlaylistItem::traffic(old, {.id = "t", .durationSec = 20});
    const PlaylistItem horoscope = PlaylistItem::horoscope(old, {.id = "h"});
    const PlaylistItem calendar = PlaylistItem::calendar(old, {.id = "c", .durationSec = 20});
    EXPECT_EQ(traffic.toJson(renewed)["apiKey"], "renewed-google");
    EXPECT_EQ(horoscope.toJson(renewed)["apiKey"], "renewed-translation");
    EXPECT_EQ(calendar.toJson(renewed)["apiKey"], "dummy-google");
}

// Covers how the writer handles missing, malformed, defaulted and clashing values, in both forms.
TEST(PlaylistItem, EdgeCasesOfTheWrittenForms)
{
    struct Case
    {
        const char *name;
        PlaylistItem item;
        const char *player;
        const char *local = nullptr; // same as the player form when null
    };
    // A missing type reads as unknown and writes type "". A wire name in the wrong case ("Image")
    // is unknown too, so fileName and fit are dropped. durationSec keeps only its integer part,
    // truncated toward zero: 7.9 becomes 7 and -2.5 becomes -2. fontSize stays real: 30 is written
    // as 30.0. An extra key that the kind also writes keeps the extra's position but takes the
    // field's value, so durationSec 99 comes out as 10, placed before fileName.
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
        {"image defaults", PlaylistItem{.id = "d", .type = PlaylistItemType::image},
         R"({"id":"d","type":"image","fileName":null,"durationSec":null,"fit":"cover","transition":"fade"})"},
        {"video defaults", PlaylistItem{.id = "e", .type = PlaylistItemType::video},
         R"({"id":"e","type":"video","fileName":null,"durationSec":null,"mute":false,"fit":"cover","transition":"none"})"},
        {"empty font family and file name are left out",
         PlaylistItem{.id = "f",
                      .type = PlaylistItemType::text,
                      .durationSec = 5,
                      .fileName = "",
                      .fontFamily = ""},
         R"({"id":"f","type":"text","durationSec":5,"text":"","bgColor":"#000000","textColor":"#FFFFFF","fontSize":48.0,"textAlign":"center"})"},
        {"a digital clock has no style key",
         PlaylistItem{
             .id = "g", .type = PlaylistItemType::clock, .durationSec = 5, .clockStyle = "digital"},
         R"({"id":"g","type":"clock","durationSec":5,"format":"HH:mm","bgColor":"#000000","textColor":"#FFFFFF"})"},
        {"funeral: ceremony off hides its values; occupancy with a blank message",
         PlaylistItem{.id = "h",
                      .type = PlaylistItemType::funeral,
                      .durationSec = 5,
                      .funeralCeremonyEnabled = false,
                      .funeralCeremonyDateTime = "2024-03-08T10:30",
                      .funeralCeremonyLocation = "Église",
                      .funeralQrEnabled = true,
                      .funeralOccupancyEnabled = true,
                      .funeralOccupiedMessage = " \t "},
         R"({"id":"h","type":"funeral","fileName":null,"durationSec":5,"funeralFirstName":"","funeralLastName":"","funeralBirthDate":"","funeralDeathDate":"","funeralHeaderText":"","funeralSecondaryText":"","funeralCeremonyEnabled":false,"funeralQrEnabled":true,"funeralQrLabel":"","funeralQrUrl":"","funeralOccupancyEnabled":true})"},
        {"occupied message is trimmed; occupancy off writes neither key",
         PlaylistItem{.id = "h2",
                      .type = PlaylistItemType::funeral,
                      .funeralOccupancyEnabled = true,
                      .funeralOccupiedMessage = "  Salon occupé \n"},
         R"({"id":"h2","type":"funeral","fileName":null,"durationSec":null,"funeralFirstName":"","funeralLastName":"","funeralBirthDate":"","funeralDeathDate":"","funeralHeaderText":"","funeralSecondaryText":"","funeralCeremonyEnabled":false,"funeralQrEnabled":false,"funeralOccupancyEnabled":true,"funeralOccupiedMessage":"Salon occupé"})"},
        {"local keys stay local, others travel",
         PlaylistItem{.id = "i",
                      .type = PlaylistItemType::image,
                      .durationSec = 10,
                      .meetingRoomBgImagePath = "",
                      .localFilePath = "/docs/vitrel_media/i.jpg",
                      .batchGroupId = "batch",
                      .extra =
                          parse(R"({"_legalFiles":{"a.pdf":"/docs/a.pdf"},"source":"unsplash"})")},
         R"({"id":"i","type":"image","source":"unsplash","fileName":null,"durationSec":10,"fit":"cover","transition":"fade"})",
         R"({"id":"i","type":"image","source":"unsplash","fileName":null,"durationSec":10,"fit":"cover","transition":"fade","_localFilePath":"/docs/vitrel_media/i.jpg","_batchGroupId":"batch","_meetingRoomBgImagePath":"","_legalFiles":{"a.pdf":"/docs/a.pdf"}})"},
        {"an extra key also written by the kind keeps its first position and the field's value",
         PlaylistItem{.id = "j",
                      .type = PlaylistItemType::image,
                      .durationSec = 10,
                      .extra = parse(R"({"durationSec":99})")},
         R"({"id":"j","type":"image","durationSec":10,"fileName":null,"fit":"cover","transition":"fade"})"},
        {"several shared keys",
         PlaylistItem{.id = "j2",
                      .type = PlaylistItemType::weather,
                      .durationSec = 10,
                      .extra = parse(R"({"apiKey":"stale","headerLogo":true,"city":"Paris"})")},
         R"({"id":"j2","type":"weather","apiKey":"","headerLogo":true,"city":"","durationSec":10,"units":"metric"})"},
        {"weather keeps a light theme",
         PlaylistItem{
             .id = "k", .type = PlaylistItemType::weather, .durationSec = 10, .theme = "light"},
         R"({"id":"k","type":"weather","durationSec":10,"city":"","units":"metric","apiKey":"","theme":"light"})"},
        {"a text slide never writes a theme",
         PlaylistItem{
             .id = "l", .type = PlaylistItemType::text, .durationSec = 10, .theme = "light"},
         R"({"id":"l","type":"text","durationSec":10,"text":"","bgColor":"#000000","textColor":"#FFFFFF","fontSize":48.0,"textAlign":"center"})"},
        {"an unknown item writes its theme as stored and \"unknown\" without a raw type",
         PlaylistItem{
             .id = "m", .type = PlaylistItemType::unknown, .durationSec = 10, .theme = "dark"},
         R"({"id":"m","type":"unknown","durationSec":10,"theme":"dark"})"},
        {"web page not interactive",
         PlaylistItem{.id = "n",
                      .type = PlaylistItemType::html,
                      .durationSec = 10,
                      .htmlInteractive = false},
         R"({"id":"n","type":"html","durationSec":10,"url":""})"},
    };
    // The weather cases above are built directly rather than through the factory, so they write
    // apiKey "" even though these keys hold a value. The key comes from the item, not from the
    // keys passed in.
    const ApiKeys keys = dummyApiKeys();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.toJson(keys).dump(), c.player);
        // Most cases set no local-only field, so both forms are identical. In the "i" case the
        // local form appends _localFilePath, _batchGroupId, _meetingRoomBgImagePath (written even
        // when empty) and the _legalFiles kept in extra, after all the player keys.
        EXPECT_EQ(c.item.toLocalJson(keys).dump(), c.local ? c.local : c.player);
    }
}

// The reader fills every field it knows whatever the kind: mute on an unknown item, reviewsPerPage
// on weather. Underscore keys such as _localFilePath become fields, but _legalFiles stays in extra
// with the unread keys, in input order. A missing id reads as "", and a null durationSec reads as
// no duration.
TEST(PlaylistItem, ReaderKeepsUnknownKeysAndFillsKnownFieldsOfAnyKind)
{
    const PlaylistItem item = PlaylistItem::fromJson(parse(
        R"({"round":{"style":"neon","hands":[1,2]},"type":"Image","fileName":"b.jpg","durationSec":null,"mute":true,"_localFilePath":"/p","_legalFiles":{},"theme":"dark","zeta":1.5})"));
    // "Image" differs in case from a wire name, so the type is unknown while rawType keeps the
    // text exactly as given.
    EXPECT_EQ(item.type, PlaylistItemType::unknown);
    EXPECT_EQ(item.rawType, "Image");
    EXPECT_EQ(item.id, "");
    EXPECT_EQ(item.fileName, "b.jpg");
    EXPECT_FALSE(item.durationSec);
    EXPECT_EQ(item.mute, true);
    EXPECT_EQ(item.localFilePath, "/p");
    EXPECT_EQ(item.theme, "dark");
    EXPECT_EQ(item.extra.dump(),
              R"({"round":{"style":"neon","hands":[1,2]},"_legalFiles":{},"zeta":1.5})");

    const PlaylistItem known =
        PlaylistItem::fromJson(parse(R"({"type":"weather","reviewsPerPage":4})"));
    EXPECT_EQ(known.type, PlaylistItemType::weather);
    // A recognised type leaves rawType empty; only unknown items carry one.
    EXPECT_FALSE(known.rawType);
    EXPECT_EQ(known.reviewsPerPage, 4);
    // No theme key means no stored theme, not a default one.
    EXPECT_FALSE(known.theme);
}

// Each case puts a value of the wrong JSON type under a key the reader knows. The error must name
// that key both in key() and in its message.
TEST(PlaylistItem, WrongJsonTypeFailsNamingTheKey)
{
    struct Case
    {
        const char *json;
        const char *key;
    };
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        // If fromJson returns normally, ADD_FAILURE records the case and the loop goes on to the
        // next one. Any exception other than JsonTypeError leaves the try and fails the whole
        // test.
        try {
            PlaylistItem::fromJson(parse(c.json));
            ADD_FAILURE() << "no error";
        } catch (const JsonTypeError &error) {
            EXPECT_EQ(error.key(), c.key);
            // message() is a QString, so the expected key is converted from its UTF-8 literal
            // before the substring check.
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.key)));
        }
    }
    // A top-level value that is not an object fails too, whether it is an array or a string.
    EXPECT_THROW(PlaylistItem::fromJson(parse("[1,2]")), JsonTypeError);
    EXPECT_THROW(PlaylistItem::fromJson(parse(R"("image")")), JsonTypeError);
    // Nulls and keys outside the known set are never a failure.
    EXPECT_NO_THROW(
        PlaylistItem::fromJson(parse(R"({"id":null,"mute":null,"rawType":5,"extra":[1]})")));
}

// copyWith takes a patch in which an unset member means "leave as is". Only the members the patch
// sets change, and clearing a duration needs its own flag.
TEST(PlaylistItem, CopyWithChangesOnlyWhatItIsGiven)
{
    const PlaylistItem item = PlaylistItem::image(
        {.id = "a", .durationSec = 10, .localFilePath = "/x.jpg", .batchGroupId = "b"});

    // An empty patch must give back an equal item, so no field has a default that overwrites the
    // original.
    EXPECT_EQ(item.copyWith({}), item);

    const PlaylistItem changed = item.copyWith({.id = "z",
                                                .durationSec = 20,
                                                .fileName = "x.jpg",
                                                .fit = "contain",
                                                .transition = "slide",
                                                .meetingRoomBgImageFileName = "bg.jpg",
                                                .extra = parse(R"({"source":"local"})")});
    // expected starts from a full copy, so every field the patch does not name must come through
    // unchanged, including localFilePath and batchGroupId.
    PlaylistItem expected = item;
    expected.id = "z";
    expected.durationSec = 20;
    expected.fileName = "x.jpg";
    expected.fit = "contain";
    expected.transition = "slide";
    expected.meetingRoomBgImageFileName = "bg.jpg";
    expected.extra = parse(R"({"source":"local"})");
    EXPECT_EQ(changed, expected);

    // The clear flag wins over a duration given in the same patch: 20 together with
    // clearDurationSec gives no duration at all.
    EXPECT_FALSE(item.copyWith({.durationSec = 20, .clearDurationSec = true}).durationSec);
}

// supportsTheme holds for eight kinds. isMedia always holds for image, video and funeral, and for
// seven more kinds only when a local file path is present.
TEST(PlaylistItem, KindPredicates)
{
    using T = PlaylistItemType;
    // path defaults to no value, so item(type) has no local file, while item(type, QString()) sets
    // a path that is present but empty. What counts for isMedia is whether a path is present, not
    // what it holds.
    const auto item = [](T type, std::optional<QString> path = std::nullopt) {
        return PlaylistItem{.id = "x", .type = type, .localFilePath = std::move(path)};
    };
    // The loop runs over allPlaylistItemTypes, so adding a kind makes this test check it too, and
    // the expected sets must then be extended.
    for (const T type : allPlaylistItemTypes) {
        SCOPED_TRACE(wireName(type).toStdString());
        const bool themable = type == T::weather || type == T::googleReviews || type == T::sncf ||
                              type == T::sncfArrivals || type == T::stock || type == T::calendar ||
                              type == T::traffic || type == T::horoscope;
        EXPECT_EQ(item(type).supportsTheme(), themable);

        const bool alwaysMedia = type == T::image || type == T::video || type == T::funeral;
        const bool mediaWithFile = type == T::text || type == T::countdown || type == T::qrCode ||
                                   type == T::clock || type == T::menu || type == T::kpi ||
                                   type == T::meetingRoom;
        EXPECT_EQ(item(type).isMedia(), alwaysMedia);
        EXPECT_EQ(item(type, QString()).isMedia(), alwaysMedia || mediaWithFile);
    }

    struct RoomCase
    {
        std::optional<QString> firstHalf;
        bool microsoft365;
    };
    // isMicrosoft365MeetingRoom looks only at the start of meetingRoomServiceAccountEmail.
    // "ms365site:" and "ms365:" match. The check is case-sensitive, so "MS365SITE:" does not
    // match, and a missing value is false.
    const RoomCase rooms[] = {
        {"ms365site:conn-1", true},  {"ms365:conn-1", true}, {"service@sa.example", false},
        {"MS365SITE:conn-1", false}, {std::nullopt, false},
    };
    for (const RoomCase &c : rooms) {
        const PlaylistItem room{
            .id = "r", .type = T::meetingRoom, .meetingRoomServiceAccountEmail = c.firstHalf};
        EXPECT_EQ(room.isMicrosoft365MeetingRoom(), c.microsoft365)
            << c.firstHalf.value_or("(none)").toStdString();
    }
}

// typeFromWire must invert wireName for every kind, and any text outside that exact set, including
// a different case, camelCase or the empty string, maps to unknown.
TEST(PlaylistItemType, WireNamesAreExactAndCaseSensitive)
{
    for (const PlaylistItemType type : allPlaylistItemTypes) {
        EXPECT_EQ(typeFromWire(wireName(type)), type) << wireName(type).toStdString();
    }
    EXPECT_EQ(wireName(PlaylistItemType::googleReviews), "google_reviews");
    EXPECT_EQ(wireName(PlaylistItemType::qrCode), "qr_code");
    EXPECT_EQ(wireName(PlaylistItemType::meetingRoom), "meeting_room");
    EXPECT_EQ(typeFromWire(u"Image"), PlaylistItemType::unknown);
    EXPECT_EQ(typeFromWire(u"googleReviews"), PlaylistItemType::unknown);
    EXPECT_EQ(typeFromWire(u""), PlaylistItemType::unknown);
    // This fixes the numeric value of meetingRoom at 20, so inserting or reordering enumerators
    // before it fails here.
    EXPECT_EQ(static_cast<int>(PlaylistItemType::meetingRoom), 20);
}
