// A room of the availability overview and its record: the record each kind of room writes, and
// what a stored record, odd ones included, reads as.
#include "models/modules/availability_room.h"
#include "models/players/device.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Each room is built by its factory. Its record must dump to the exact text, key order included,
// and reading that text back must give an equal room.
TEST(AvailabilityRoomTest, WritesEachKindOfRoomAndReadsItBack)
{
    // The organisation is written as the record's "email" and "key" fields, and only for Microsoft
    // 365.
    const AvailabilityRoom::Organisation organisation{u"ms365site:o1"_s, u"K"_s};
    const struct
    {
        const char *what;
        AvailabilityRoom room;
        const char *record;
    } cases[] = {
        {"Google", AvailabilityRoom::calendar(u"A"_s, u"cal-a"_s, AvailabilityRoom::google()),
         R"({"label":"A","calendarId":"cal-a","provider":"google"})"},
        {"Microsoft 365 with its organisation",
         AvailabilityRoom::calendar(u"B"_s, u"b@m.fr"_s, AvailabilityRoom::microsoft(),
                                    organisation),
         R"({"label":"B","calendarId":"b@m.fr","provider":"ms365","email":"ms365site:o1","key":"K"})"},
        {"Microsoft 365 without one",
         AvailabilityRoom::calendar(u"C"_s, u"c@m.fr"_s, AvailabilityRoom::microsoft()),
         R"({"label":"C","calendarId":"c@m.fr","provider":"ms365"})"},
        {"a player",
         AvailabilityRoom::ofPlayer({.id = u"d1"_s, .name = u"Accueil"_s, .ip = u"127.0.0.5"_s},
                                    u"meeting"_s, 0),
         R"({"label":"Accueil","deviceId":"d1","host":"127.0.0.5","port":8090,"screenName":"Accueil"})"},
    };
    // The two checks together make write-then-read an identity for each kind of room.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.room.toJson().dump(), c.record);
        EXPECT_EQ(AvailabilityRoom::fromJson(Json::parse(c.record)), c.room);
    }

    // Google keeps no organisation in its record.
    EXPECT_EQ(
        AvailabilityRoom::calendar(u"A"_s, u"cal-a"_s, AvailabilityRoom::google(), organisation)
            .toJson()
            .dump(),
        R"({"label":"A","calendarId":"cal-a","provider":"google"})");
}

// Records that are not objects, or whose label is missing or not text, read as none. Other fields
// of the wrong type fall back to defaults instead of failing the room.
TEST(AvailabilityRoomTest, ReadsAnOddRecordLeniently)
{
    // The label is fixed at "x" to match the records below, so only calendar, provider and
    // organisation vary.
    const auto calendar = [](const QString &calendarId, const QString &provider,
                             std::optional<AvailabilityRoom::Organisation> organisation = {}) {
        return AvailabilityRoom::calendar(u"x"_s, calendarId, provider, std::move(organisation));
    };
    // A default room with label "x" and its player set, the shape expected whenever a record
    // carries player fields.
    const auto player = [](AvailabilityRoom::Player player) {
        AvailabilityRoom room;
        room.label = u"x"_s;
        room.player = std::move(player);
        return room;
    };
    // A non-text calendarId reads as empty and a non-text provider as Google. A non-text email
    // drops the organisation even when a key is given, while an email alone gives one with an
    // empty key. Null deviceId and host count as absent, so the room stays a calendar. A "host" or
    // "port" of the wrong type still makes a player with defaults, and a port of 1e12 is clamped
    // to the largest int.
    const struct
    {
        const char *record;
        std::optional<AvailabilityRoom> room;
    } cases[] = {
        {R"("x")", std::nullopt},
        {R"(null)", std::nullopt},
        {R"({"calendarId":"c"})", std::nullopt},
        {R"({"label":7,"calendarId":"c"})", std::nullopt},
        {R"({"label":"x"})", calendar(u""_s, AvailabilityRoom::google())},
        {R"({"label":"x","calendarId":5,"provider":["ms365"]})",
         calendar(u""_s, AvailabilityRoom::google())},
        {R"({"label":"x","calendarId":"c","provider":"ms365","email":3,"key":"K"})",
         calendar(u"c"_s, AvailabilityRoom::microsoft())},
        {R"({"label":"x","calendarId":"c","provider":"ms365","email":"e"})",
         calendar(u"c"_s, AvailabilityRoom::microsoft(),
                  AvailabilityRoom::Organisation{u"e"_s, {}})},
        {R"({"label":"x","deviceId":null,"host":null,"calendarId":"c"})",
         calendar(u"c"_s, AvailabilityRoom::google())},
        {R"({"label":"x","host":12,"port":"80"})", player({})},
        {R"({"label":"x","deviceId":"d","port":1e12,"screenName":false})",
         player({u"d"_s, {}, std::numeric_limits<int>::max(), {}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(AvailabilityRoom::fromJson(Json::parse(c.record)), c.room);
    }
}

} // namespace
} // namespace vp
