/*
 * These tests pin the JSON form of stored programmes, their overlays and the playlist sent to a
 * player, plus the stored times of programmes, players and schedules. Writing is checked key by
 * key, in order, with optional keys present only when set. Reading is checked for defaults on
 * missing or null keys, and for a JsonTypeError on a wrong type. A suite parameterised by zone
 * reads and writes times back, including times a clock change skips.
 */
#include "config/api_keys.h"
#include "models/players/device.h"
#include "models/players/device_schedule.h"
#include "models/playlist.h"
#include "models/saved_playlist.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace vp;

namespace {

// The extra object {"_batch": "x"} shows how unknown keys travel. A SavedPlaylist writes it after
// the item's known keys, while Playlist::toJson leaves it out.
PlaylistItem rssItem()
{
    PlaylistItem item;
    item.id = QStringLiteral("i1");
    item.type = PlaylistItemType::rss;
    item.durationSec = 10;
    item.feedUrl = QStringLiteral("https://example.invalid/feed");
    item.feedLabel = QStringLiteral("Actu");
    item.extra = Json::object({{"_batch", "x"}});
    return item;
}

} // namespace

// The expected text fixes the key order: localId, name, loop, items, overlay, theme, updatedAt. A
// default overlay is written in full and the theme defaults to "noir". A local time is written
// with milliseconds and no zone suffix.
TEST(SavedPlaylist, WritesKeysInOrderWithOptionalKeysOnlyWhenSet)
{
    SavedPlaylist playlist;
    playlist.localId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Vitrine");
    playlist.loop = false;
    playlist.items = {rssItem()};
    playlist.updatedAt = QDateTime(QDate(2025, 3, 7), QTime(15, 5, 9, 123), Qt::LocalTime);
    EXPECT_EQ(
        playlist.toJson(ApiKeys()).dump(),
        R"({"localId":"p1","name":"Vitrine","loop":false,"items":[{"id":"i1","type":"rss",)"
        R"("durationSec":10,"feedUrl":"https://example.invalid/feed","feedLabel":"Actu",)"
        R"("_batch":"x"}],"overlay":{"enabled":false,"showClock":true,"clockFormat":"HH:mm",)"
        R"("newsTickerEnabled":false},"theme":"noir","updatedAt":"2025-03-07T15:05:09.123"})");

    // copyWith takes only the fields named in its argument. Every other field is kept from the
    // source.
    const SavedPlaylist sent = playlist.copyWith({.lastSentToDeviceId = QStringLiteral("d1"),
                                                  .lastSentVersion = QStringLiteral("v1"),
                                                  .roundScreen = true});
    const Json json = sent.toJson(ApiKeys());
    EXPECT_EQ(json.at("lastSentToDeviceId"), "d1");
    EXPECT_EQ(json.at("lastSentVersion"), "v1");
    EXPECT_EQ(json.at("roundScreen"), true);
    // roundScreen is the last key written once it is set.
    EXPECT_EQ(std::prev(json.end()).key(), "roundScreen");

    // Because updatedAt is present in the JSON, the null fallback time is never used, and the
    // round trip must give the same JSON.
    const SavedPlaylist back = SavedPlaylist::fromJson(json, QDateTime());
    EXPECT_EQ(back.toJson(ApiKeys()), json);

    // copyWith sets a flag to false as well as to true.
    const SavedPlaylist flat = sent.copyWith({.roundScreen = false});
    EXPECT_FALSE(flat.roundScreen);
    // A false roundScreen is left out of the JSON entirely, rather than written as false.
    EXPECT_FALSE(flat.toJson(ApiKeys()).contains("roundScreen"));
    EXPECT_EQ(flat.lastSentVersion, sent.lastSentVersion);
    // An empty copyWith changes nothing. So a field left out of copyWith's argument means "keep",
    // never "clear".
    EXPECT_TRUE(sent.copyWith({}).roundScreen);
}

// Only localId is needed. Every other key takes its default, and the time given to fromJson stands
// in for a missing updatedAt.
TEST(SavedPlaylist, MinimalObjectTakesTheDefaults)
{
    const QDateTime now(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
    const SavedPlaylist playlist = SavedPlaylist::fromJson(Json::parse(R"({"localId": "p"})"), now);
    EXPECT_EQ(playlist.name, QString());
    EXPECT_TRUE(playlist.loop);
    EXPECT_TRUE(playlist.items.isEmpty());
    EXPECT_EQ(playlist.overlay, ProgramOverlay());
    EXPECT_EQ(playlist.theme, QStringLiteral("noir"));
    EXPECT_FALSE(playlist.roundScreen);
    EXPECT_EQ(playlist.updatedAt, now);

    // A null value reads as a missing key. An updatedAt text that is not a date ("yesterday") also
    // falls back to the given time instead of throwing.
    const SavedPlaylist nulls = SavedPlaylist::fromJson(
        Json::parse(R"({"localId":"p","name":null,"loop":null,"items":null,"overlay":null,)"
                    R"("updatedAt":"yesterday","roundScreen":null})"),
        now);
    EXPECT_TRUE(nulls.loop);
    EXPECT_EQ(nulls.updatedAt, now);

    // A time with a Z suffix is read as that instant: 14:05:09 UTC stays 14:05:09 UTC, whatever
    // the local zone.
    const SavedPlaylist zoned = SavedPlaylist::fromJson(
        Json::parse(R"({"localId":"p","updatedAt":"2025-03-07T14:05:09Z"})"), now);
    EXPECT_EQ(zoned.updatedAt.toUTC(), QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::UTC));
}

// Each object here has a key of the wrong JSON type, or no localId, or is an array at the top.
// Each must throw JsonTypeError. By contrast, a string updatedAt that fails to parse does not
// throw, but the number 12 does.
TEST(SavedPlaylist, ReadFailsOnWrongTypes)
{
    const char *broken[] = {
        R"({})",
        R"({"localId": null})",
        R"({"localId": 5})",
        R"({"localId": "p", "loop": "yes"})",
        R"({"localId": "p", "items": {}})",
        R"({"localId": "p", "items": [3]})",
        R"({"localId": "p", "items": [{"id": 7}]})",
        R"({"localId": "p", "overlay": []})",
        R"({"localId": "p", "overlay": {"showClock": 1}})",
        R"({"localId": "p", "updatedAt": 12})",
        R"([])",
    };
    for (const char *text : broken) {
        SCOPED_TRACE(text);
        EXPECT_THROW(SavedPlaylist::fromJson(Json::parse(text), QDateTime()), JsonTypeError);
    }
}

// An empty logo path counts as no logo but is still written as "". An unset logo path writes no
// key. A ticker needs a feed URL as well as newsTickerEnabled, and the overlay's own enabled flag
// stays false throughout.
TEST(ProgramOverlay, PredicatesAndForm)
{
    ProgramOverlay overlay;
    overlay.logoLocalPath = QString();
    overlay.newsTickerEnabled = true;
    EXPECT_FALSE(overlay.hasLogo());
    EXPECT_FALSE(overlay.hasNewsTicker());
    EXPECT_EQ(overlay.toJson().dump(),
              R"({"enabled":false,"logoLocalPath":"","showClock":true,"clockFormat":"HH:mm",)"
              R"("newsTickerEnabled":true})");
    overlay.newsTickerFeedUrl = QStringLiteral("https://example.invalid/rss");
    overlay.logoLocalPath = QStringLiteral("/m/logo.png");
    EXPECT_TRUE(overlay.hasNewsTicker());
    EXPECT_TRUE(overlay.hasLogo());
    const Json json = overlay.toJson();
    EXPECT_EQ(ProgramOverlay::fromJson(&json), overlay);
    // With no overlay object at all, the result is a default overlay.
    EXPECT_EQ(ProgramOverlay::fromJson(nullptr), ProgramOverlay());

    // Keys missing from a stored overlay take the defaults one by one.
    const Json partial = Json::parse(R"({"enabled":true,"clockFormat":"HH:mm:ss"})");
    ProgramOverlay expected;
    expected.enabled = true;
    expected.clockFormat = QStringLiteral("HH:mm:ss");
    // Only the stored keys override the defaults. Here enabled and the clock format change, while
    // showClock keeps true and the ticker stays off.
    EXPECT_EQ(ProgramOverlay::fromJson(&partial), expected);
    const Json ticker = Json::parse(R"({"showClock":false,"newsTickerEnabled":true})");
    const ProgramOverlay tickerOnly = ProgramOverlay::fromJson(&ticker);
    EXPECT_FALSE(tickerOnly.enabled);
    EXPECT_FALSE(tickerOnly.showClock);
    EXPECT_EQ(tickerOnly.clockFormat, QStringLiteral("HH:mm"));
    EXPECT_TRUE(tickerOnly.newsTickerEnabled);
    EXPECT_FALSE(tickerOnly.logoLocalPath.has_value());
}

TEST(Playlist, VersionAndForm)
{
    const QDateTime now = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9, 123), Qt::UTC).toLocalTime();
    EXPECT_EQ(Playlist::newVersion(now), QStringLiteral("2025-03-07T14:05:09Z"));

    Playlist playlist{.version = QStringLiteral("v"),
                      .name = QStringLiteral("n"),
                      .loop = true,
                      .items = {rssItem()}};
    // A sent playlist writes only version, name, loop and items. Items lose their extra keys, and
    // there is no overlay key while none is set.
    EXPECT_EQ(playlist.toJson(ApiKeys()).dump(),
              R"({"version":"v","name":"n","loop":true,"items":[{"id":"i1","type":"rss",)"
              R"("durationSec":10,"feedUrl":"https://example.invalid/feed","feedLabel":"Actu"}]})");
    playlist.overlay = Json::object({{"logo", "a.png"}});
    // Once set, the overlay is the last value written.
    EXPECT_EQ(playlist.toJson(ApiKeys()).back(), Json({{"logo", "a.png"}}));
}

// The stored times of programmes, players and schedules, read and written back under each zone
// of test::dateTableZones.
class StoredTimesInZone : public ::testing::TestWithParam<const char *>
{
  protected:
    // Each test instance gets its zone from the suite's parameter, so every read and write below
    // runs under that zone.
    test::ScopedTimeZone zone{GetParam()};
};

// One instance of the suite runs per zone listed in test::dateTableZones.
INSTANTIATE_TEST_SUITE_P(Zones, StoredTimesInZone, ::testing::ValuesIn(test::dateTableZones));

// Each helper reads a record holding one stored time and returns the text written back for that
// time. It returns "" when the key is absent.
TEST_P(StoredTimesInZone, KeepTheirTextAndNeverComeOutEmpty)
{
    const QDateTime now(QDate(2020, 1, 1), QTime(12, 0), Qt::LocalTime);
    // Each record read from an object with one stored time and written back: that time's text.
    const auto programme = [&](const Json &object) {
        return SavedPlaylist::fromJson(object, now).toJson(ApiKeys()).value("updatedAt", "");
    };
    const auto player = [](const Json &object) {
        return Device::fromJson(object).toJson().value("lastSeenAt", "");
    };
    const auto schedule = [&](const Json &object) {
        return DeviceSchedule::fromJson(object, now).toJson().value("updatedAt", "");
    };
    // Up to six fraction digits are kept as written. A time with no fraction gains ".000". A
    // seventh digit is cut, not rounded: .1234567 becomes .123456, where rounding would give
    // .123457.
    struct Case
    {
        const char *stored;
        const char *written; // nullptr: as stored
    };
    // Paris, New York and Lord Howe each jump over the local times of one of these.
    const Case cases[] = {
        {"2025-03-07T15:05:09.123456", nullptr},
        {"2025-03-07T15:05:09.123", nullptr},
        {"2025-03-07T15:05:09.000100", nullptr},
        {"2025-03-07T15:05:09", "2025-03-07T15:05:09.000"},
        {"2025-03-07T15:05:09.1234567", "2025-03-07T15:05:09.123456"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // A null `written` means the text must come back exactly as stored.
        const std::string written = c.written ? c.written : c.stored;
        EXPECT_EQ(programme({{"localId", "p"}, {"updatedAt", c.stored}}), written);
        EXPECT_EQ(player({{"id", "d"}, {"lastSeenAt", c.stored}}), written);
        EXPECT_EQ(schedule({{"deviceId", "d"}, {"updatedAt", c.stored}}), written);
    }

    // A time the clocks jumped over is written, moved past the jump, never as "".
    for (const char *gap :
         {"2025-03-30T02:30:00.000", "2025-03-09T02:30:00.000", "2025-10-05T02:15:00.000"}) {
        // All three record kinds must write the same text for a skipped local time.
        SCOPED_TRACE(gap);
        const std::string again = programme({{"localId", "p"}, {"updatedAt", gap}});
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(player({{"id", "d"}, {"lastSeenAt", gap}}), again);
        EXPECT_EQ(schedule({{"deviceId", "d"}, {"updatedAt", gap}}), again);
        // And once written, it stays what it became.
        EXPECT_EQ(programme({{"localId", "p"}, {"updatedAt", again}}), again);
    }
    // Under Europe/Paris, 02:30 on 30 March is skipped and comes back as 03:30. Under every other
    // zone in the table it comes back unchanged.
    EXPECT_EQ(programme({{"localId", "p"}, {"updatedAt", "2025-03-30T02:30:00.000"}}),
              std::string_view(GetParam()) == "Europe/Paris" ? "2025-03-30T03:30:00.000"
                                                             : "2025-03-30T02:30:00.000");

    // A record made here without a time has none to write; reading it back gives the time of
    // reading.
    const SavedPlaylist undatedProgramme{.localId = QStringLiteral("p")};
    // A record built here with no time writes no updatedAt key, rather than an empty text.
    EXPECT_FALSE(undatedProgramme.toJson(ApiKeys()).contains("updatedAt"));
    const DeviceSchedule undatedSchedule{.deviceId = QStringLiteral("d")};
    EXPECT_FALSE(undatedSchedule.toJson().contains("updatedAt"));
    // A player whose lastSeenAt is a null QDateTime writes no lastSeenAt key.
    const Device nullSeen{.id = QStringLiteral("d"), .lastSeenAt = QDateTime()};
    EXPECT_FALSE(nullSeen.toJson().contains("lastSeenAt"));
}
