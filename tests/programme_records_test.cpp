/*
 * Checks how the programme records map to and from JSON. SavedPlaylist output has a fixed key
 * order, writes optional keys only when set, survives a round trip, falls back to defaults on
 * missing or null fields, and raises JsonTypeError on wrong types. ProgramOverlay's predicates
 * depend on its paths and URLs, and Playlist gets its version string from a clock. rssItem is the
 * shared sample item, and its extra entry shows which form writes extras.
 */
#include "config/api_keys.h"
#include "models/playlist.h"
#include "models/saved_playlist.h"
#include "support/fixed_clock.h"

#include <gtest/gtest.h>

using namespace vp;

namespace {

PlaylistItem rssItem()
{
    PlaylistItem item;
    item.id = QStringLiteral("i1");
    item.type = PlaylistItemType::rss;
    item.durationSec = 10;
    item.feedUrl = QStringLiteral("https://example.invalid/feed");
    item.feedLabel = QStringLiteral("Actu");
    // This extra entry is written into the item by SavedPlaylist::toJson but is absent from
    // Playlist::toJson below.
    item.extra = Json::object({{"_batch", "x"}});
    return item;
}

} // namespace

TEST(SavedPlaylist, WritesKeysInOrderWithOptionalKeysOnlyWhenSet)
{
    SavedPlaylist playlist;
    playlist.localId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Vitrine");
    playlist.loop = false;
    playlist.items = {rssItem()};
    // A local time with milliseconds is written without a zone suffix and keeps .123, as in the
    // expected text.
    playlist.updatedAt = QDateTime(QDate(2025, 3, 7), QTime(15, 5, 9, 123), Qt::LocalTime);
    EXPECT_EQ(
        playlist.toJson(ApiKeys()).dump(),
        R"({"localId":"p1","name":"Vitrine","loop":false,"items":[{"id":"i1","type":"rss",)"
        R"("durationSec":10,"feedUrl":"https://example.invalid/feed","feedLabel":"Actu",)"
        R"("_batch":"x"}],"overlay":{"enabled":false,"showClock":true,"clockFormat":"HH:mm",)"
        R"("newsTickerEnabled":false},"theme":"noir","updatedAt":"2025-03-07T15:05:09.123"})");

    // copyWith sets only the named fields and leaves the rest of the copy as in playlist.
    const SavedPlaylist sent = playlist.copyWith({.lastSentToDeviceId = QStringLiteral("d1"),
                                                  .lastSentVersion = QStringLiteral("v1"),
                                                  .roundScreen = true});
    const Json json = sent.toJson(ApiKeys());
    EXPECT_EQ(json.at("lastSentToDeviceId"), "d1");
    EXPECT_EQ(json.at("lastSentVersion"), "v1");
    EXPECT_EQ(json.at("roundScreen"), true);
    // The optional keys are appended after updatedAt, with roundScreen last.
    EXPECT_EQ(std::prev(json.end()).key(), "roundScreen");

    const SavedPlaylist back = SavedPlaylist::fromJson(json);
    // Reading the JSON back and writing it again must give the identical object.
    EXPECT_EQ(back.toJson(ApiKeys()), json);
}

TEST(SavedPlaylist, MinimalObjectTakesTheDefaults)
{
    const QDateTime now(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
    // Only localId is given; now is the fallback for updatedAt.
    const SavedPlaylist playlist = SavedPlaylist::fromJson(Json::parse(R"({"localId": "p"})"), now);
    EXPECT_EQ(playlist.name, QString());
    EXPECT_TRUE(playlist.loop);
    EXPECT_TRUE(playlist.items.isEmpty());
    EXPECT_EQ(playlist.overlay, ProgramOverlay());
    EXPECT_EQ(playlist.theme, QStringLiteral("noir"));
    EXPECT_FALSE(playlist.roundScreen);
    EXPECT_EQ(playlist.updatedAt, now);

    // Null fields count as absent, and the unparseable "yesterday" falls back to now instead of
    // throwing.
    const SavedPlaylist nulls = SavedPlaylist::fromJson(
        Json::parse(R"({"localId":"p","name":null,"loop":null,"items":null,"overlay":null,)"
                    R"("updatedAt":"yesterday","roundScreen":null})"),
        now);
    EXPECT_TRUE(nulls.loop);
    EXPECT_EQ(nulls.updatedAt, now);

    // A Z suffix is read as UTC, so the instant is compared in UTC.
    const SavedPlaylist zoned = SavedPlaylist::fromJson(
        Json::parse(R"({"localId":"p","updatedAt":"2025-03-07T14:05:09Z"})"), now);
    EXPECT_EQ(zoned.updatedAt.toUTC(), QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::UTC));
}

TEST(SavedPlaylist, ReadFailsOnWrongTypes)
{
    // Each text has a wrong type somewhere, including a missing localId and an array at the top
    // level.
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
        EXPECT_THROW(SavedPlaylist::fromJson(Json::parse(text)), JsonTypeError);
    }
}

TEST(ProgramOverlay, PredicatesAndForm)
{
    ProgramOverlay overlay;
    // An empty logo path is still written as "" but does not count as a logo.
    overlay.logoLocalPath = QString();
    overlay.newsTickerEnabled = true;
    EXPECT_FALSE(overlay.hasLogo());
    // The ticker is enabled but has no feed URL, so hasNewsTicker is false.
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
    // A null pointer means no overlay object and gives the defaults.
    EXPECT_EQ(ProgramOverlay::fromJson(nullptr), ProgramOverlay());
}

TEST(Playlist, VersionAndForm)
{
    // The clock reads the local equivalent of 14:05:09.123 UTC; newVersion writes it in UTC with Z
    // and drops the milliseconds.
    const test::FixedClock clock(
        QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9, 123), Qt::UTC).toLocalTime());
    EXPECT_EQ(Playlist::newVersion(clock), QStringLiteral("2025-03-07T14:05:09Z"));

    Playlist playlist{.version = QStringLiteral("v"),
                      .name = QStringLiteral("n"),
                      .loop = true,
                      .items = {rssItem()}};
    EXPECT_EQ(playlist.toJson(ApiKeys()).dump(),
              R"({"version":"v","name":"n","loop":true,"items":[{"id":"i1","type":"rss",)"
              R"("durationSec":10,"feedUrl":"https://example.invalid/feed","feedLabel":"Actu"}]})");
    playlist.overlay = Json::object({{"logo", "a.png"}});
    // The overlay JSON is written as the last value of the object.
    EXPECT_EQ(playlist.toJson(ApiKeys()).back(), Json({{"logo", "a.png"}}));
}
