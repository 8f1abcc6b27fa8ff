/*
 * Tests how playlist items are sorted into round, info and service module families, and how the
 * builders fill their settings. The family predicates look at the item kind first and at rawType
 * only for unknown items, using exact, case-sensitive names. The builders roundItem,
 * infoModuleItem and serviceModuleItem place the settings under a per-family key in the item's
 * extra data. They add service keys or calendar credentials taken from the dummy ApiKeys, and keep
 * an existing item's id and other fields when updating. applyCalendarCredentials is also tested
 * alone on settings objects.
 */
#include "config/api_keys.h"
#include "models/modules/info_item.h"
#include "models/modules/round_item.h"
#include "models/modules/service_item.h"
#include "support/playlist_item_fixtures.h"

#include <gtest/gtest.h>

using namespace vp;

namespace {

// Module items are unknown-kind items told apart by rawType, with their configuration stored in
// extra.
PlaylistItem unknownItem(const char *rawType, Json extra = Json::object())
{
    PlaylistItem item;
    item.type = PlaylistItemType::unknown;
    item.rawType = QString::fromUtf8(rawType);
    item.extra = std::move(extra);
    return item;
}

PlaylistItem knownItem(PlaylistItemType type)
{
    PlaylistItem item;
    item.type = type;
    return item;
}

} // namespace

TEST(ModuleFamilies, RecognisesEachFamilyByKindThenRawType)
{
    // A known kind carrying a round raw type must match no family, which shows the kind is checked
    // before rawType.
    PlaylistItem textWithRoundRawType = knownItem(PlaylistItemType::text);
    textWithRoundRawType.rawType = QStringLiteral("round_clock");

    struct Case
    {
        const char *name;
        PlaylistItem item;
        bool round, info, infoFamily, service, fitsRound;
    };
    // Flags, in order: round, info, info family, service, and fits a round screen.
    // round_world_clock is round and in the info family but is not an info module, while
    // world_clock is both. "Round_Clock" matches nothing because the names are compared with case
    // intact.
    const Case cases[] = {
        {"image", knownItem(PlaylistItemType::image), false, false, false, false, true},
        {"video", knownItem(PlaylistItemType::video), false, false, false, false, true},
        {"clock", knownItem(PlaylistItemType::clock), false, false, false, false, false},
        {"text with round raw type", textWithRoundRawType, false, false, false, false, false},
        {"round_clock", unknownItem("round_clock"), true, false, false, false, true},
        {"round_horoscope", unknownItem("round_horoscope"), true, false, false, false, true},
        {"world_clock", unknownItem("world_clock"), false, true, true, false, false},
        {"round_world_clock", unknownItem("round_world_clock"), true, false, true, false, true},
        {"round_finance", unknownItem("round_finance"), true, false, false, false, true},
        {"finance", unknownItem("finance"), false, true, true, false, false},
        {"door_sign", unknownItem("door_sign"), false, false, false, true, false},
        {"legal_board", unknownItem("legal_board"), false, false, false, false, false},
        {"Round_Clock", unknownItem("Round_Clock"), false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoundItem::isRoundModule(c.item), c.round);
        EXPECT_EQ(InfoItem::isInfoModule(c.item), c.info);
        EXPECT_EQ(InfoItem::isInfoFamilyModule(c.item), c.infoFamily);
        EXPECT_EQ(ServiceItem::isServiceModule(c.item), c.service);
        EXPECT_EQ(fitsRoundScreen(c.item), c.fitsRound);
    }
    EXPECT_TRUE(RoundItem::isRoundClock(unknownItem("round_clock")));
    EXPECT_TRUE(RoundItem::isRoundWeather(unknownItem("round_weather")));
    EXPECT_FALSE(RoundItem::isRoundWeather(unknownItem("round_clock")));
}

TEST(ModuleFamilies, TitlesBaseTypesAndSettingsKeys)
{
    // Unknown raw types get a generic round title. infoBaseType removes the round_ prefix only for
    // info modules, so round_finance yields nothing even though it is a round module.
    EXPECT_EQ(roundModuleTitle(QStringLiteral("round_weather")),
              QStringLiteral("Météo du jour (ronde)"));
    EXPECT_EQ(roundModuleTitle(QStringLiteral("round_brand")), QStringLiteral("Écran de marque"));
    EXPECT_EQ(roundModuleTitle(QStringLiteral("other")), QStringLiteral("Élément rond"));
    EXPECT_EQ(infoModuleTitle(QStringLiteral("day_info")), QStringLiteral("Le jour"));
    EXPECT_EQ(infoModuleTitle(QStringLiteral("round_day")), QStringLiteral("Le jour (rond)"));
    EXPECT_EQ(infoBaseType(QStringLiteral("round_birthdays")), QStringLiteral("birthdays"));
    EXPECT_EQ(infoBaseType(QStringLiteral("round_world_clock")), QStringLiteral("world_clock"));
    EXPECT_FALSE(infoBaseType(QStringLiteral("round_finance")));

    // Raw types with no known key, including the empty string, fall back to "queue".
    const std::pair<const char *, const char *> keys[] = {
        {"availability", "availability"}, {"door_sign", "door"}, {"queue", "queue"},
        {"queue_kiosk", "kiosk"},         {"canva", "canva"},    {"social_feed", "social"},
        {"unexpected", "queue"},          {"", "queue"},
    };
    for (const auto &[rawType, key] : keys) {
        EXPECT_EQ(serviceConfigKey(QString::fromUtf8(rawType)), QString::fromUtf8(key)) << rawType;
    }
}

TEST(ModuleFamilies, ConfigAccessorsCopyOnlyObjects)
{
    // A family entry that is not an object comes back as an empty object. Each accessor reads its
    // own key: "round", "world" for world_clock, and "kiosk" for queue_kiosk.
    EXPECT_EQ(RoundItem::roundConfig(unknownItem("round_clock", {{"round", "text"}})),
              Json::object());
    EXPECT_EQ(RoundItem::roundConfig(unknownItem("round_clock", {{"round", {{"a", 1}}}})),
              Json({{"a", 1}}));
    EXPECT_EQ(InfoItem::moduleConfig(unknownItem("world_clock", {{"world", {{"b", 2}}}})),
              Json({{"b", 2}}));
    EXPECT_EQ(InfoItem::moduleConfig(unknownItem("round_day", {{"round", {{"c", 3}}}})),
              Json({{"c", 3}}));
    EXPECT_EQ(ServiceItem::serviceConfig(unknownItem("queue_kiosk", {{"kiosk", {{"d", 4}}}})),
              Json({{"d", 4}}));
}

TEST(ModuleFamilies, RoundItemAddsTheServiceKeyOfFourModules)
{
    const ApiKeys keys = test::dummyApiKeys();
    const std::pair<const char *, const char *> cases[] = {
        {"round_weather", "dummy-owm"},  {"round_reviews", "dummy-google"},
        {"round_stock", "dummy-twelve"}, {"round_horoscope", "dummy-translation"},
        {"round_clock", nullptr},        {"round_finance", nullptr},
    };
    for (const auto &[rawType, expectedKey] : cases) {
        SCOPED_TRACE(rawType);
        // The settings carry a stale "apiKey". Only the four listed raw types have it replaced by
        // their ApiKeys value; round_clock and round_finance keep it unchanged.
        const Json settings = {{"apiKey", "stale"}, {"city", "Lyon"}};
        const PlaylistItem item =
            roundItem(keys, settings, 20, QStringLiteral("id-1"), QString::fromUtf8(rawType));
        EXPECT_EQ(item.id, QStringLiteral("id-1"));
        EXPECT_EQ(item.type, PlaylistItemType::unknown);
        EXPECT_EQ(item.rawType, QString::fromUtf8(rawType));
        EXPECT_EQ(item.durationSec, 20);
        const Json round = item.extra.at("round");
        EXPECT_EQ(round.at("city"), "Lyon");
        EXPECT_EQ(round.at("apiKey"), expectedKey ? expectedKey : "stale");
        // The settings sit under "round" alone, with nothing else added to extra.
        EXPECT_EQ(item.extra.size(), 1u);
    }
}

TEST(ModuleFamilies, InfoModuleItemNewAndUpdated)
{
    const ApiKeys keys = test::dummyApiKeys();
    const PlaylistItem roundDay =
        infoModuleItem(keys, {{"x", 1}}, 15, std::nullopt, QStringLiteral("round_day"));
    EXPECT_TRUE(RoundItem::isRoundModule(roundDay));
    EXPECT_EQ(roundDay.extra, Json({{"round", {{"x", 1}}}}));

    // With no existing item the id stays empty, and finance settings gain the key from ApiKeys.
    const PlaylistItem finance = infoModuleItem(keys, {{"symbols", Json::array()}}, 30,
                                                std::nullopt, QStringLiteral("finance"));
    EXPECT_EQ(finance.id, QString());
    EXPECT_EQ(finance.extra.at("finance").at("apiKey"), "dummy-twelve");

    PlaylistItem existing =
        unknownItem("round_weather", {{"_local", "kept"}, {"round", {{"old", 1}}}});
    existing.id = QStringLiteral("keep-id");
    existing.transition = QStringLiteral("fade");
    // Updating keeps the existing id, the transition and unrelated extra keys such as "_local". It
    // replaces the family entry wholesale, so "old" disappears, and takes the new duration.
    const PlaylistItem updated =
        infoModuleItem(keys, {{"new", 2}}, 45, existing, QStringLiteral("round_weather"));
    EXPECT_EQ(updated.id, QStringLiteral("keep-id"));
    EXPECT_EQ(updated.durationSec, 45);
    EXPECT_EQ(updated.transition, QStringLiteral("fade"));
    // The round service key is only added for new round items.
    EXPECT_EQ(updated.extra, Json({{"_local", "kept"}, {"round", {{"new", 2}}}}));
}

TEST(ModuleFamilies, CalendarCredentials)
{
    const ApiKeys keys = test::dummyApiKeys();
    struct Case
    {
        const char *name;
        Json settings;
        Json expected;
    };
    // Google calendars, which have no provider, get the service account's email and key over any
    // old values. Microsoft 365 credentials survive only when both look complete, as in the kept
    // row: an empty key or a plain address drops both. A blank or non-text calendarId removes
    // calendarId, provider, email and key, but leaves other settings such as "name".
    const Case cases[] = {
        {"google calendar gets the service account",
         {{"calendarId", "room@group"}, {"email", "old"}, {"key", "old"}},
         {{"calendarId", "room@group"}, {"email", "dummy@sa.example"}, {"key", "dummy-pem"}}},
        {"complete ms365 credentials stay",
         {{"calendarId", "c"},
          {"provider", "ms365"},
          {"email", "ms365site:conn"},
          {"key", "screen"}},
         {{"calendarId", "c"},
          {"provider", "ms365"},
          {"email", "ms365site:conn"},
          {"key", "screen"}}},
        {"ms365 with an empty key loses both",
         {{"calendarId", "c"}, {"provider", "ms365"}, {"email", "ms365site:conn"}, {"key", ""}},
         {{"calendarId", "c"}, {"provider", "ms365"}}},
        {"ms365 with a plain address loses both",
         {{"calendarId", "c"}, {"provider", "ms365"}, {"email", "a@b"}, {"key", "k"}},
         {{"calendarId", "c"}, {"provider", "ms365"}}},
        {"blank calendar loses all four",
         {{"calendarId", "  "}, {"provider", "ms365"}, {"email", "e"}, {"key", "k"}, {"name", "A"}},
         {{"name", "A"}}},
        {"calendar that is not text", {{"calendarId", 3}, {"email", "e"}}, Json::object()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json settings = c.settings;
        applyCalendarCredentials(keys, settings);
        EXPECT_EQ(settings, c.expected);
    }
}

TEST(ModuleFamilies, ServiceModuleItemRoomsAndFiles)
{
    const ApiKeys keys = test::dummyApiKeys();
    // Five rooms: one with a host, one with a deviceId, a non-object, one with a blank calendar,
    // and a bare calendar.
    const Json settings = {
        {"rooms",
         {{{"host", "screen-2"}, {"calendarId", "c"}, {"email", "own"}, {"key", "own"}},
          {{"deviceId", "p-7"}, {"calendarId", "c7"}, {"email", "room7"}, {"key", "k7"}},
          "not a room",
          {{"calendarId", "  "}, {"provider", "x"}, {"email", "e"}, {"key", "k"}},
          {{"calendarId", "cal"}}}}};
    const Json files = {{"logo.png", "/media/logo.png"}};
    const PlaylistItem created =
        serviceModuleItem(keys, settings, 60, std::nullopt, QStringLiteral("availability"), files);
    // Only four rooms come back. The host and deviceId rooms keep their own credentials, the text
    // entry is dropped, and the blank-calendar room loses its four keys and becomes an empty
    // object. The bare calendar gains the service account.
    const Json expectedRooms = {
        {{"host", "screen-2"}, {"calendarId", "c"}, {"email", "own"}, {"key", "own"}},
        {{"deviceId", "p-7"}, {"calendarId", "c7"}, {"email", "room7"}, {"key", "k7"}},
        Json::object(),
        {{"calendarId", "cal"}, {"email", "dummy@sa.example"}, {"key", "dummy-pem"}}};
    EXPECT_EQ(created.extra.at("availability").at("rooms"), expectedRooms);
    EXPECT_EQ(created.extra.at(kLegalFilesKey), files);
    // The family entry must be the first key in extra, ahead of the files entry.
    EXPECT_EQ(created.extra.begin().key(), "availability");

    PlaylistItem existing = created;
    existing.id = QStringLiteral("svc");
    // Passing an empty files object removes the files entry, even though the existing item had
    // one. The id is kept and the duration is updated.
    const PlaylistItem withoutFiles = serviceModuleItem(
        keys, settings, 30, existing, QStringLiteral("availability"), Json::object());
    EXPECT_FALSE(withoutFiles.extra.contains(kLegalFilesKey));
    EXPECT_EQ(withoutFiles.id, QStringLiteral("svc"));
    EXPECT_EQ(withoutFiles.durationSec, 30);

    const PlaylistItem kiosk =
        serviceModuleItem(keys, {{"a", 1}}, 10, std::nullopt, QStringLiteral("queue_kiosk"));
    EXPECT_EQ(kiosk.extra, Json({{"kiosk", {{"a", 1}}}}));
    // Unknown service raw types fall back to the "queue" key, as serviceConfigKey does.
    const PlaylistItem other =
        serviceModuleItem(keys, {{"a", 1}}, 10, std::nullopt, QStringLiteral("surprise"));
    EXPECT_EQ(other.extra, Json({{"queue", {{"a", 1}}}}));

    // A door sign's own settings get calendar credentials too, so its Google calendar receives the
    // service account email.
    const PlaylistItem door = serviceModuleItem(keys, {{"calendarId", "c"}}, 10, std::nullopt,
                                                QStringLiteral("door_sign"));
    EXPECT_EQ(door.extra.at("door").at("email"), "dummy@sa.example");
}
