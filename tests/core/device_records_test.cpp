/*
 * Tests how player records are read from and written to JSON, and how the related enums map to
 * their wire names. Device must round-trip through its JSON. Absent and null keys must give the
 * same defaults. Some values are read leniently, while a value of the wrong JSON kind throws
 * JsonTypeError naming its key. DeviceInfo parses a player's reply the same way. Other tests fix
 * the order, wire names and labels of screen types, orientation modes, zone templates and
 * statuses, and check what settleScreenType decides from a record's type, its pending flag and the
 * player's answer.
 */
#include "models/players/device.h"
#include "models/players/device_info.h"
#include "models/players/device_status.h"
#include "models/players/screen_orientation_mode.h"
#include "models/players/screen_type.h"
#include "models/players/screen_type_settlement.h"
#include "support/local_time.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vp;
using vp::test::localTime;

namespace {

// Shortens the Json::parse call that most cases below make on a raw string literal.
Json parsed(const char *text)
{
    return Json::parse(text);
}

} // namespace

TEST(DeviceJson, WritesKeysInOrderAndOptionalOnlyWithAValue)
{
    const Device full{
        .id = QStringLiteral("p-1"),
        .name = QStringLiteral("Accueil"),
        .ip = QStringLiteral("192.0.2.10"),
        .port = 8091,
        .lastSeenAt = localTime(2025, 3, 7, 15, 5, 9, 123),
        .screenType = ScreenType::doubleFace,
        .screenTypePending = true,
    };
    // The test compares dumped text, so the key order id, name, ip, port, then the optional keys,
    // is part of what is checked. lastSeenAt is written as local ISO text with milliseconds.
    EXPECT_EQ(full.toJson().dump(),
              R"({"id":"p-1","name":"Accueil","ip":"192.0.2.10","port":8091,)"
              R"("lastSeenAt":"2025-03-07T15:05:09.123","screenType":"double_face",)"
              R"("screenTypePending":true})");
    // Reading the written object back must give a Device equal to the original, field for field.
    EXPECT_EQ(Device::fromJson(full.toJson()), full);

    // With no lastSeenAt or screenType and a false pending flag, none of those keys is written.
    // port is still written at its default of 8090.
    const Device bare{.id = QStringLiteral("p-2"), .name = {}, .ip = QStringLiteral("h")};
    EXPECT_EQ(bare.toJson().dump(), R"({"id":"p-2","name":"","ip":"h","port":8090})");
}

TEST(DeviceJson, ObjectWithOnlyIdTakesTheDefaults)
{
    // id is the only key a Device needs. Every other field falls back to its default.
    const Device device = Device::fromJson(parsed(R"({"id":"x"})"));
    EXPECT_EQ(device.id, QStringLiteral("x"));
    EXPECT_EQ(device.name, QString());
    EXPECT_EQ(device.ip, QString());
    EXPECT_EQ(device.port, 8090);
    EXPECT_FALSE(device.lastSeenAt.has_value());
    EXPECT_FALSE(device.screenType.has_value());
    EXPECT_FALSE(device.screenTypePending);

    // Null reads like an absent key.
    EXPECT_EQ(
        Device::fromJson(parsed(R"({"id":"x","name":null,"ip":null,"port":null,"lastSeenAt":null,)"
                                R"("screenType":null,"screenTypePending":null})")),
        device);
}

TEST(DeviceJson, LenientReadings)
{
    struct Case
    {
        const char *json;
        int port;
        bool pending;
    };
    // port keeps the integer part of a number, so 8091.9 reads as 8091. Numbers beyond int
    // saturate at its limits, including the largest unsigned 64-bit value. screenTypePending is
    // true only for a JSON true. The text "true", the number 1, an array or an object all read as
    // false and do not throw.
    const Case cases[] = {
        {R"({"id":"a","port":8090.0})", 8090, false},
        {R"({"id":"a","port":8091.9})", 8091, false},
        {R"({"id":"a","port":1e300})", std::numeric_limits<int>::max(), false},
        {R"({"id":"a","port":-1e300})", std::numeric_limits<int>::min(), false},
        {R"({"id":"a","port":18446744073709551615})", std::numeric_limits<int>::max(), false},
        {R"({"id":"a","screenTypePending":true})", 8090, true},
        {R"({"id":"a","screenTypePending":false})", 8090, false},
        {R"({"id":"a","screenTypePending":"true"})", 8090, false},
        {R"({"id":"a","screenTypePending":1})", 8090, false},
        {R"({"id":"a","screenTypePending":[true]})", 8090, false},
        {R"({"id":"a","screenTypePending":{}})", 8090, false},
    };
    for (const Case &c : cases) {
        // Tags any failure with the JSON that produced it, so a table row can be found.
        SCOPED_TRACE(c.json);
        const Device device = Device::fromJson(parsed(c.json));
        EXPECT_EQ(device.port, c.port);
        EXPECT_EQ(device.screenTypePending, c.pending);
    }
}

TEST(DeviceJson, LastSeenAtReadsAnyIsoTimeAndIgnoresOtherTexts)
{
    EXPECT_EQ(
        Device::fromJson(parsed(R"({"id":"a","lastSeenAt":"2025-03-07T15:05:09.123"})")).lastSeenAt,
        localTime(2025, 3, 7, 15, 5, 9, 123));
    // A time with an offset is accepted. 14:05:09 at +02:00 is 12:05:09 UTC, and the stored value
    // keeps that instant.
    const auto zoned =
        Device::fromJson(parsed(R"({"id":"a","lastSeenAt":"2025-03-07T14:05:09+02:00"})"))
            .lastSeenAt;
    ASSERT_TRUE(zoned.has_value());
    EXPECT_EQ(zoned->toUTC(), QDateTime(QDate(2025, 3, 7), QTime(12, 5, 9), Qt::UTC));
    // The value is stored in local time, not in the offset the text carried.
    EXPECT_EQ(zoned->timeSpec(), Qt::LocalTime);

    // Text that is not a valid ISO time (a word, an empty string, month 13, hour 25) leaves
    // lastSeenAt empty instead of throwing. A number in its place does throw, as a later test
    // shows.
    for (const char *text : {R"("hier")", R"("")", R"("2025-13-01")", R"("2025-03-07T25:00")"}) {
        SCOPED_TRACE(text);
        const std::string json = std::string(R"({"id":"a","lastSeenAt":)") + text + "}";
        EXPECT_FALSE(Device::fromJson(Json::parse(json)).lastSeenAt.has_value());
    }
}

TEST(DeviceJson, KeepsUnknownScreenTypeText)
{
    struct Case
    {
        const char *json;
        std::optional<ScreenType> type;
        Json written;
    };
    // Screen type names are matched case-sensitively, so "ROUND" is unknown. An unknown or empty
    // name leaves screenType empty but is kept and written back unchanged. Only null is left out
    // of the written object.
    const Case cases[] = {
        {R"({"id":"a","screenType":"round"})", ScreenType::round, "round"},
        {R"({"id":"a","screenType":"ROUND"})", std::nullopt, "ROUND"},
        {R"({"id":"a","screenType":""})", std::nullopt, ""},
        {R"({"id":"a","screenType":null})", std::nullopt, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const Device device = Device::fromJson(parsed(c.json));
        EXPECT_EQ(device.screenType, c.type);
        // value() returns null when the key is absent, so the null row proves the key was not
        // written.
        EXPECT_EQ(device.toJson().value("screenType", Json()), c.written);
    }

    // A known type set over an unknown one replaces it.
    Device device = Device::fromJson(parsed(R"({"id":"a","screenType":"hexagon"})"));
    // Setting a known name replaces the unknown text that was kept, so the device becomes equal to
    // one built from the enum value alone.
    device.setScreenTypeWire(QStringLiteral("portrait"));
    EXPECT_EQ(device, (Device{.id = QStringLiteral("a"), .screenType = ScreenType::portrait}));
    EXPECT_EQ(device.screenTypeWire(), QStringLiteral("portrait"));
}

TEST(DeviceJson, WrongTypesFailTheRead)
{
    // Each of these throws: a missing or non-string id, a present key holding the wrong JSON kind,
    // and a root that is not an object.
    const char *cases[] = {
        R"({})",
        R"({"name":"a"})",
        R"({"id":null})",
        R"({"id":12})",
        R"({"id":"a","name":3})",
        R"({"id":"a","ip":["h"]})",
        R"({"id":"a","port":"8090"})",
        R"({"id":"a","port":true})",
        R"({"id":"a","lastSeenAt":1741356309})",
        R"({"id":"a","screenType":1})",
        R"([{"id":"a"}])",
        R"("a")",
    };
    for (const char *json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(Device::fromJson(parsed(json)), JsonTypeError);
    }
    // The error carries the offending key, and its message mentions that key.
    try {
        Device::fromJson(parsed(R"({"id":"a","port":"8090"})"));
    } catch (const JsonTypeError &error) {
        EXPECT_EQ(error.key(), "port");
        EXPECT_TRUE(error.message().contains(QStringLiteral("port")));
    }
}

TEST(DeviceInfoJson, FullReplyFillsEveryField)
{
    const DeviceInfo info = DeviceInfo::fromJson(parsed(R"({
        "id": "abc", "width": 1080, "height": 1920,
        "currentPlaylistVersion": "2025-03-07T14:05:09Z", "currentPlaylistName": "Hall",
        "batteryPercent": 87.6, "appVersion": "1.4.2", "orientationMode": "portrait",
        "faceCount": 2, "screenType": "double_face", "shortId": "K7Q2", "board": "RK3588",
        "vitrelBoard": false, "uptime": 123, "extra": {"nested": [1, 2]}
    })"));
    // batteryPercent keeps the integer part of 87.6. orientationMode and screenType stay as plain
    // text. The keys uptime and extra are ignored.
    const DeviceInfo expected{
        .id = QStringLiteral("abc"),
        .width = 1080,
        .height = 1920,
        .currentPlaylistVersion = QStringLiteral("2025-03-07T14:05:09Z"),
        .currentPlaylistName = QStringLiteral("Hall"),
        .batteryPercent = 87,
        .appVersion = QStringLiteral("1.4.2"),
        .orientationMode = QStringLiteral("portrait"),
        .faceCount = 2,
        .screenType = QStringLiteral("double_face"),
        .shortId = QStringLiteral("K7Q2"),
        .board = QStringLiteral("RK3588"),
        .vitrelBoard = false,
    };
    EXPECT_EQ(info, expected);
}

TEST(DeviceInfoJson, EmptyReplyTakesTheDefaults)
{
    // Unlike Device, DeviceInfo accepts an empty object, since it has no required key.
    // orientationMode defaults to "auto" and faceCount to 1.
    const DeviceInfo info = DeviceInfo::fromJson(parsed("{}"));
    EXPECT_EQ(info, DeviceInfo{});
    EXPECT_EQ(info.id, QString());
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.height, 0);
    EXPECT_EQ(info.orientationMode, QStringLiteral("auto"));
    EXPECT_EQ(info.faceCount, 1);
    EXPECT_FALSE(info.batteryPercent.has_value());
    EXPECT_FALSE(info.vitrelBoard.has_value());

    // A null value reads the same as an absent key.
    EXPECT_EQ(DeviceInfo::fromJson(parsed(R"({"width":null,"orientationMode":null,)"
                                          R"("faceCount":null,"vitrelBoard":null})")),
              DeviceInfo{});
}

TEST(DeviceInfoJson, NumbersKeepTheirIntegerPartWithinRange)
{
    // Numbers keep their integer part within int: 1920.7 gives 1920, -1e300 gives the minimum int,
    // 3e10 gives the maximum int, and -0.5 gives 0.
    const DeviceInfo info = DeviceInfo::fromJson(
        parsed(R"({"width":1920.7,"height":-1e300,"faceCount":3e10,"batteryPercent":-0.5})"));
    EXPECT_EQ(info.width, 1920);
    EXPECT_EQ(info.height, std::numeric_limits<int>::min());
    EXPECT_EQ(info.faceCount, std::numeric_limits<int>::max());
    EXPECT_EQ(info.batteryPercent, 0);
}

TEST(DeviceInfoJson, WrongTypesFailTheRead)
{
    // One row per field with a wrong JSON kind, plus a root that is an array and a root that is a
    // string. Every row must throw JsonTypeError.
    const char *cases[] = {
        R"({"id":5})",
        R"({"width":"1920"})",
        R"({"height":true})",
        R"({"currentPlaylistVersion":20250307})",
        R"({"currentPlaylistName":{}})",
        R"({"batteryPercent":"87"})",
        R"({"appVersion":1.4})",
        R"({"orientationMode":0})",
        R"({"faceCount":"2"})",
        R"({"screenType":["round"]})",
        R"({"shortId":7})",
        R"({"board":false})",
        R"({"vitrelBoard":"true"})",
        R"([])",
        R"("ok")",
    };
    for (const char *json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(DeviceInfo::fromJson(parsed(json)), JsonTypeError);
    }
}

TEST(ScreenTypes, WireNamesAndLabels)
{
    struct Case
    {
        ScreenType type;
        const char *wire;
        const char *label;
    };
    // The rows follow the enum order. Each type's integer value is its index in allScreenTypes.
    // Wire names are lower snake case and labels are in French.
    const Case cases[] = {
        {ScreenType::landscape, "landscape", "Paysage"},
        {ScreenType::portrait, "portrait", "Portrait"},
        {ScreenType::round, "round", "Rond"},
        {ScreenType::bannerHorizontal, "banner_horizontal", "Bandeau horizontal"},
        {ScreenType::bannerVertical, "banner_vertical", "Bandeau vertical"},
        {ScreenType::doubleFace, "double_face", "Double face"},
    };
    // Stops the test if a screen type is added to allScreenTypes without a row here.
    ASSERT_EQ(std::size(cases), allScreenTypes.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.wire);
        EXPECT_EQ(allScreenTypes[i], c.type);
        EXPECT_EQ(static_cast<std::size_t>(c.type), i);
        EXPECT_EQ(wireName(c.type), QString::fromUtf8(c.wire));
        EXPECT_EQ(screenTypeLabel(c.type), QString::fromUtf8(c.label));
        EXPECT_EQ(screenTypeFromWire(QString::fromUtf8(c.wire)), c.type);
    }
    // Only exact wire names match. An absent name, an empty string, a different case, a hyphen
    // instead of an underscore or a leading blank all give nullopt.
    for (const std::optional<QString> &other :
         {std::optional<QString>(), std::optional<QString>(QString()),
          std::optional<QString>(QStringLiteral("Round")),
          std::optional<QString>(QStringLiteral("banner-horizontal")),
          std::optional<QString>(QStringLiteral(" round"))}) {
        EXPECT_EQ(screenTypeFromWire(other), std::nullopt);
    }
}

TEST(ScreenOrientationModes, WireNames)
{
    struct Case
    {
        ScreenOrientationMode mode;
        const char *wire;
    };
    const Case cases[] = {
        {ScreenOrientationMode::automatic, "auto"},
        {ScreenOrientationMode::portrait, "portrait"},
        {ScreenOrientationMode::landscape, "landscape"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].wire);
        EXPECT_EQ(allScreenOrientationModes[i], cases[i].mode);
        // The automatic mode's wire name is "auto". The name "automatic" itself is refused, as are
        // "Auto" and an empty string.
        EXPECT_EQ(wireName(cases[i].mode), QString::fromUtf8(cases[i].wire));
        EXPECT_EQ(orientationModeFromWire(QString::fromUtf8(cases[i].wire)), cases[i].mode);
    }
    EXPECT_EQ(orientationModeFromWire(u"automatic"), std::nullopt);
    EXPECT_EQ(orientationModeFromWire(u"Auto"), std::nullopt);
    EXPECT_EQ(orientationModeFromWire(u""), std::nullopt);
}

TEST(ZoneTemplates, TheSixLayoutsInOrder)
{
    struct Case
    {
        const char *id;
        const char *label;
        std::vector<int> rows;
        int zoneCount;
    };
    // rows lists how many zones each row holds. zoneCount is their sum, so quad's {2, 2} gives 4.
    const Case cases[] = {
        {"single", "Plein écran", {1}, 1},
        {"split_v2", "2 zones côte à côte", {2}, 2},
        {"split_h2", "2 zones empilées", {1, 1}, 2},
        {"split_v3", "3 zones côte à côte", {3}, 3},
        {"split_h3", "3 zones empilées", {1, 1, 1}, 3},
        {"quad", "4 zones (grille)", {2, 2}, 4},
    };
    const auto options = zoneTemplateOptions();
    ASSERT_EQ(options.size(), std::size(cases));
    for (std::size_t i = 0; i < options.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(options[i].id, QString::fromUtf8(cases[i].id));
        EXPECT_EQ(options[i].label, QString::fromUtf8(cases[i].label));
        EXPECT_EQ(options[i].rows, cases[i].rows);
        EXPECT_EQ(options[i].zoneCount(), cases[i].zoneCount);
        // The lookup must return the address of the entry held in the list, not of a copy.
        EXPECT_EQ(findZoneTemplate(options[i].id), &options[i]);
    }
    EXPECT_EQ(findZoneTemplate(u"grid"), nullptr);
    EXPECT_EQ(findZoneTemplate(u""), nullptr);
}

TEST(DeviceStatuses, IndexOrder)
{
    // Fixes the integer value of each status from 0 to 3, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(DeviceStatus::unknown), 0);
    EXPECT_EQ(static_cast<int>(DeviceStatus::checking), 1);
    EXPECT_EQ(static_cast<int>(DeviceStatus::online), 2);
    EXPECT_EQ(static_cast<int>(DeviceStatus::offline), 3);
}

TEST(ScreenTypeSettlement, APlayersAnswerSettlesTheRecordsType)
{
    struct Case
    {
        const char *what;
        std::optional<QString> recorded;
        bool pending;
        std::optional<QString> reported;
        std::optional<QString> recordedAfter;
        bool pendingAfter;
        std::optional<ScreenType> toSend;
    };
    const QString portrait = QStringLiteral("portrait");
    const QString round = QStringLiteral("round");
    const QString newer = QStringLiteral("hologram");
    // The rules the rows check: a record with no type takes the player's type, and a chosen type
    // that is not pending stays. If the type is pending and the player has none, the type is
    // returned to be sent and stays pending. If the player reports a type of its own, the pending
    // flag is cleared. A pending type the program does not know is neither sent nor left pending.
    const QList<Case> cases = {
        {"no type takes the player's", std::nullopt, false, round, round, false, std::nullopt},
        {"no type anywhere", std::nullopt, false, std::nullopt, std::nullopt, false, std::nullopt},
        {"a chosen type stands", portrait, false, round, portrait, false, std::nullopt},
        {"pending, player has none", portrait, true, std::nullopt, portrait, true,
         ScreenType::portrait},
        {"pending, player has its own", portrait, true, round, portrait, false, std::nullopt},
        // A name this program does not know cannot be sent: nothing is left pending for it.
        {"pending unknown name", newer, true, std::nullopt, newer, false, std::nullopt},
        {"pending without a type takes the player's", std::nullopt, true, round, round, false,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Device device{.id = QStringLiteral("p-1")};
        // The recorded type is set through its wire name, so an unknown name such as "hologram" is
        // kept as text.
        device.setScreenTypeWire(c.recorded);
        device.screenTypePending = c.pending;
        EXPECT_EQ(settleScreenType(device, c.reported), c.toSend);
        EXPECT_EQ(device.screenTypeWire(), c.recordedAfter);
        EXPECT_EQ(device.screenTypePending, c.pendingAfter);
    }
}
