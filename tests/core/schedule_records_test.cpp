/*
 * Tests the JSON form of schedule slots and device schedules, as well as new slot ids, copyWith
 * and the French day and validity texts. Writing must follow a fixed key order and omit unset
 * dates and unset default programs. Reading treats null as absent and cuts numbers to integers,
 * clamping them at the int limits. It throws JsonTypeError on wrong types, except for dates and
 * the update time, which read as absent or as `now`. Date reading runs once per listed time zone,
 * so the calendar day of a date-time does not depend on the machine's zone.
 */
#include "models/players/device_schedule.h"
#include "models/players/schedule_format.h"
#include "models/players/schedule_slot.h"

#include "support/local_time.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vp;
using vp::test::localTime;

namespace {

// Parses the text and reads a slot; wrong types make it throw JsonTypeError.
ScheduleSlot slotFrom(const std::string &json)
{
    return ScheduleSlot::fromJson(Json::parse(json));
}

// The days are given out of order, but the set keeps them ascending. The id has the shape that
// newId produces, and the NewIdIsTheTimeInMicroseconds test yields exactly this string.
const ScheduleSlot sampleSlot{
    .id = QStringLiteral("1741356309123456"),
    .programId = QStringLiteral("prog-a"),
    .days = {5, 1, 3},
    .startTime = QStringLiteral("09:00"),
    .endTime = QStringLiteral("18:30"),
    .startDate = QDate(2025, 3, 7),
    .endDate = QDate(2025, 12, 31),
    .label = QStringLiteral("Matin"),
    .priority = 12,
    .active = false,
};

} // namespace

TEST(ScheduleSlotJson, WritesKeysInItsOrderWithDaysAscending)
{
    // Keys come out in the slot's own order, not alphabetically, with "label" before "programId"
    // and the days ascending.
    EXPECT_EQ(sampleSlot.toJson().dump(),
              R"({"id":"1741356309123456","label":"Matin","programId":"prog-a","days":[1,3,5],)"
              R"("startTime":"09:00","endTime":"18:30","startDate":"2025-03-07",)"
              R"("endDate":"2025-12-31","priority":12,"active":false})");
    EXPECT_EQ(ScheduleSlot::fromJson(sampleSlot.toJson()), sampleSlot);

    // Slots without dates omit both date keys; the other fields show their defaults.
    const ScheduleSlot undated{.id = QStringLiteral("s"), .startDate = {}, .endDate = {}};
    EXPECT_EQ(undated.toJson().dump(),
              R"({"id":"s","label":"","programId":"","days":[],"startTime":"00:00",)"
              R"("endTime":"23:59","priority":0,"active":true})");

    // A year below 1000 is padded to four digits.
    const ScheduleSlot early{.id = QStringLiteral("s"), .startDate = QDate(987, 1, 2)};
    EXPECT_EQ(early.toJson()["startDate"], "0987-01-02");
}

TEST(ScheduleSlotJson, ObjectWithOnlyIdTakesTheDefaults)
{
    const ScheduleSlot slot = slotFrom(R"({"id":"s"})");
    EXPECT_TRUE(slot.days.empty());
    EXPECT_EQ(slot.startTime, QStringLiteral("00:00"));
    EXPECT_EQ(slot.endTime, QStringLiteral("23:59"));
    EXPECT_FALSE(slot.startDate.has_value());
    EXPECT_FALSE(slot.endDate.has_value());
    EXPECT_EQ(slot.label, QString());
    EXPECT_EQ(slot.programId, QString());
    EXPECT_EQ(slot.priority, 0);
    EXPECT_TRUE(slot.active);
    EXPECT_EQ(slot, ScheduleSlot{.id = QStringLiteral("s")});

    // An explicit null for each field reads the same as an absent field.
    EXPECT_EQ(slotFrom(R"({"id":"s","label":null,"programId":null,"days":null,"startTime":null,)"
                       R"("endTime":null,"startDate":null,"endDate":null,"priority":null,)"
                       R"("active":null})"),
              slot);
}

TEST(ScheduleSlotJson, DaysAndPriorityKeepTheirIntegerPart)
{
    // 2.5 becomes 2, the duplicate 1 collapses, and 7.9 becomes 7.
    const ScheduleSlot slot = slotFrom(R"({"id":"s","days":[3,1,1,2.5],"priority":7.9})");
    EXPECT_EQ(slot.days, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(slot.toJson()["days"].dump(), "[1,2,3]");
    EXPECT_EQ(slot.priority, 7);

    // Values beyond int range clamp to its limits instead of overflowing.
    const ScheduleSlot wild = slotFrom(R"({"id":"s","days":[1e300,-1e300],"priority":-1e300})");
    EXPECT_EQ(wild.days,
              (std::set<int>{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}));
    EXPECT_EQ(wild.priority, std::numeric_limits<int>::min());
}

// The calendar day of a date-time must not depend on the zone of the machine that reads it.
class ScheduleSlotDatesInZone : public ::testing::TestWithParam<const char *>
{
  protected:
    // Each test constructs a ScopedTimeZone from the parameter.
    test::ScopedTimeZone zone{GetParam()};
};

// One run of the suite per zone in test::dateTableZones.
INSTANTIATE_TEST_SUITE_P(Zones, ScheduleSlotDatesInZone, ::testing::ValuesIn(test::dateTableZones));

TEST_P(ScheduleSlotDatesInZone, ReadOnlyFromIsoTexts)
{
    struct Case
    {
        const char *value;
        std::optional<QDate> date;
    };
    // Offsets are turned into UTC days: 00:30+02:00 is 22:30 UTC on the 6th, 23:30-02:00 is 01:30
    // on the 7th, and 23:30:00.5-05:00 is 04:30:00.5 on the 8th. Texts that are not ISO dates,
    // impossible dates and values of other JSON types read as no date rather than throwing.
    const Case cases[] = {
        {R"("2025-03-07")", QDate(2025, 3, 7)},
        {R"("2025-03-07T10:00")", QDate(2025, 3, 7)},
        {R"("2025-03-07T23:59:59.999")", QDate(2025, 3, 7)},
        {R"("  2025-03-07 ")", QDate(2025, 3, 7)},
        {R"("2025-03-07T10:00Z")", QDate(2025, 3, 7)},
        // With a zone, the day is the one in UTC.
        {R"("2025-03-07T00:30+02:00")", QDate(2025, 3, 6)},
        {R"("2025-03-06T23:30-02:00")", QDate(2025, 3, 7)},
        {R"("2025-03-07T23:30:00.5-05:00")", QDate(2025, 3, 8)},
        // Inside the clocks' jump of Paris, New York and Lord Howe: still that day.
        {R"("2025-03-30T02:30")", QDate(2025, 3, 30)},
        {R"("2025-03-09T02:30")", QDate(2025, 3, 9)},
        {R"("2025-10-05T02:15")", QDate(2025, 10, 5)},
        {R"("mardi")", std::nullopt},
        {R"("   ")", std::nullopt},
        {R"("")", std::nullopt},
        {R"("2025-02-30")", std::nullopt},
        {R"("07/03/2025")", std::nullopt},
        {"20250307", std::nullopt},
        {"true", std::nullopt},
        {"[]", std::nullopt},
        {R"({"y":2025})", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // The same value goes into both keys, so start and end are checked with one parse.
        const ScheduleSlot slot = slotFrom(std::string(R"({"id":"s","startDate":)") + c.value +
                                           R"(,"endDate":)" + c.value + "}");
        EXPECT_EQ(slot.startDate, c.date);
        EXPECT_EQ(slot.endDate, c.date);
    }
}

// A missing or non-text id, a non-object document, or a field of the wrong type throws. A null is
// accepted only for a whole field, never inside the days list.
TEST(ScheduleSlotJson, WrongTypesFailTheRead)
{
    const char *cases[] = {
        R"({})",
        R"({"id":null})",
        R"({"id":17})",
        R"({"id":"s","label":1})",
        R"({"id":"s","programId":[]})",
        R"({"id":"s","days":"1,2"})",
        R"({"id":"s","days":[1,"2"]})",
        R"({"id":"s","days":[1,null]})",
        R"({"id":"s","days":{"1":true}})",
        R"({"id":"s","startTime":9})",
        R"({"id":"s","endTime":false})",
        R"({"id":"s","priority":"1"})",
        R"({"id":"s","active":"true"})",
        R"({"id":"s","active":1})",
        R"(["s"])",
    };
    for (const char *json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(slotFrom(json), JsonTypeError);
    }
}

TEST(ScheduleSlot, NewIdIsTheTimeInMicroseconds)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(1741356309123);
    // 1741356309123 ms × 1000 + 456 µs gives "1741356309123456". A plain QDateTime adds "000".
    EXPECT_EQ(ScheduleSlot::newId(PreciseDateTime(time, 456)), QStringLiteral("1741356309123456"));
    EXPECT_EQ(ScheduleSlot::newId(time), QStringLiteral("1741356309123000"));
}

TEST(ScheduleSlot, CopyWithKeepsIdAndClearsDatesOnlyWhenAsked)
{
    const QDate newStart(2026, 1, 5);
    const QDate newEnd(2026, 2, 1);
    struct Case
    {
        const char *name;
        ScheduleSlot::Changes changes;
        std::optional<QDate> startDate;
        std::optional<QDate> endDate;
    };
    // A clear flag beats a new date for the same end; fields not named in the changes stay as they
    // were.
    const Case cases[] = {
        {"nothing given", {}, sampleSlot.startDate, sampleSlot.endDate},
        {"new dates", {.startDate = newStart, .endDate = newEnd}, newStart, newEnd},
        {"clear start", {.clearStartDate = true}, std::nullopt, sampleSlot.endDate},
        {"clear end", {.clearEndDate = true}, sampleSlot.startDate, std::nullopt},
        {"clear wins over a date",
         {.startDate = newStart, .endDate = newEnd, .clearStartDate = true, .clearEndDate = true},
         std::nullopt,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ScheduleSlot copy = sampleSlot.copyWith(c.changes);
        EXPECT_EQ(copy.id, sampleSlot.id);
        EXPECT_EQ(copy.startDate, c.startDate);
        EXPECT_EQ(copy.endDate, c.endDate);
        EXPECT_EQ(copy.days, sampleSlot.days);
        EXPECT_EQ(copy.label, sampleSlot.label);
    }

    // An explicit empty label replaces "Matin", showing that a given empty value is applied and
    // not ignored.
    const ScheduleSlot edited = sampleSlot.copyWith({
        .programId = QStringLiteral("prog-b"),
        .days = std::set<int>{6, 7},
        .startTime = QStringLiteral("10:00"),
        .endTime = QStringLiteral("12:00"),
        .label = QString(),
        .priority = 99,
        .active = true,
    });
    ScheduleSlot expected = sampleSlot;
    expected.programId = QStringLiteral("prog-b");
    expected.days = {6, 7};
    expected.startTime = QStringLiteral("10:00");
    expected.endTime = QStringLiteral("12:00");
    expected.label = QString();
    expected.priority = 99;
    expected.active = true;
    EXPECT_EQ(edited, expected);
}

TEST(DeviceScheduleJson, WritesKeysInOrderAndDefaultProgramOnlyWhenSet)
{
    DeviceSchedule schedule{
        .deviceId = QStringLiteral("p-1"),
        .programIds = {QStringLiteral("prog-a"), QStringLiteral("prog-b")},
        .timeSlots = {ScheduleSlot{.id = QStringLiteral("s1"), .days = {2}}},
        .defaultProgramId = QStringLiteral("prog-b"),
        .updatedAt = localTime(2025, 3, 7, 15, 5, 9, 123),
    };
    // "slots" holds the slot objects, "defaultProgramId" comes only when set, and "updatedAt" is
    // written as local time to the millisecond without a zone.
    EXPECT_EQ(schedule.toJson().dump(),
              R"({"deviceId":"p-1","programIds":["prog-a","prog-b"],"slots":[{"id":"s1",)"
              R"("label":"","programId":"","days":[2],"startTime":"00:00","endTime":"23:59",)"
              R"("priority":0,"active":true}],"defaultProgramId":"prog-b",)"
              R"("updatedAt":"2025-03-07T15:05:09.123"})");
    // updatedAt is present in the JSON, so the invalid `now` is never used.
    EXPECT_EQ(DeviceSchedule::fromJson(schedule.toJson(), QDateTime()), schedule);

    schedule.defaultProgramId.reset();
    schedule.programIds.clear();
    schedule.timeSlots.clear();
    EXPECT_EQ(schedule.toJson().dump(), R"({"deviceId":"p-1","programIds":[],"slots":[],)"
                                        R"("updatedAt":"2025-03-07T15:05:09.123"})");
}

TEST(DeviceScheduleJson, MissingOrUnreadableUpdateTimeIsNow)
{
    const QDateTime now = localTime(2025, 6, 1, 8, 0, 0, 0);
    const DeviceSchedule bare = DeviceSchedule::fromJson(Json::parse(R"({"deviceId":"d"})"), now);
    EXPECT_EQ(bare.deviceId, QStringLiteral("d"));
    EXPECT_TRUE(bare.programIds.isEmpty());
    EXPECT_TRUE(bare.timeSlots.empty());
    EXPECT_FALSE(bare.defaultProgramId.has_value());
    EXPECT_EQ(bare.updatedAt, now);

    // Empty, unreadable, impossible and null update times all fall back to `now`.
    for (const char *updated : {R"("")", R"("hier")", R"("2025-02-30T10:00")", "null"}) {
        SCOPED_TRACE(updated);
        const std::string json = std::string(R"({"deviceId":"d","updatedAt":)") + updated + "}";
        EXPECT_EQ(DeviceSchedule::fromJson(Json::parse(json), now).updatedAt, now);
    }
    const DeviceSchedule zoned = DeviceSchedule::fromJson(
        Json::parse(R"({"deviceId":"d","updatedAt":"2025-03-07T14:05:09.5Z"})"), now);
    // A "Z" time compares equal to that UTC instant, but it is held as local time.
    EXPECT_EQ(zoned.updatedAt, QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9, 500), Qt::UTC));
    EXPECT_EQ(zoned.updatedAt.timeSpec(), Qt::LocalTime);
}

TEST(DeviceScheduleJson, WrongTypesFailTheRead)
{
    // A numeric updatedAt throws, unlike an unreadable text, and every slot must carry an id.
    const char *cases[] = {
        R"({})",
        R"({"deviceId":3})",
        R"({"deviceId":"d","programIds":"prog-a"})",
        R"({"deviceId":"d","programIds":["prog-a",2]})",
        R"({"deviceId":"d","programIds":[null]})",
        R"({"deviceId":"d","slots":{"id":"s"}})",
        R"({"deviceId":"d","slots":["s"]})",
        R"({"deviceId":"d","slots":[{"label":"no id"}]})",
        R"({"deviceId":"d","defaultProgramId":7})",
        R"({"deviceId":"d","updatedAt":1741356309})",
        R"([])",
    };
    for (const char *json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(DeviceSchedule::fromJson(Json::parse(json), QDateTime()), JsonTypeError);
    }
}

TEST(ScheduleFormat, Days)
{
    struct Case
    {
        std::set<int> days;
        const char *text;
    };
    // A full week, Monday to Friday, and Saturday with Sunday get names. Any other set is written
    // as one letter per day in ascending order, and numbers outside 1 to 7 show as "?".
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7}, "Tous les jours"},
        {{1, 2, 3, 4, 5}, "Semaine (L-V)"},
        {{6, 7}, "Week-end"},
        {{1, 3, 5}, "L M V"},
        {{2, 3}, "M M"},
        {{4}, "J"},
        {{7}, "D"},
        {{1, 2, 3, 4, 5, 6}, "L M M J V S"},
        {{2, 3, 4, 5, 6}, "M M J V S"},
        {{}, ""},
        {{0, 1, 8}, "? L ?"},
        // Seven numbers of which one is not a weekday are not every day.
        {{1, 2, 3, 4, 5, 6, 9}, "L M M J V S ?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatDays(c.days), QString::fromUtf8(c.text));
    }
    // The overload taking a slot formats its days; [7,6] reads as the weekend.
    EXPECT_EQ(formatDays(slotFrom(R"({"id":"s","days":[7,6]})")), QStringLiteral("Week-end"));
}

TEST(ScheduleFormat, Validity)
{
    struct Case
    {
        std::optional<QDate> start;
        std::optional<QDate> end;
        const char *text;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, ""},
        {QDate(2025, 3, 7), std::nullopt, "À partir du 07/03/2025"},
        {std::nullopt, QDate(2025, 12, 31), "Jusqu'au 31/12/2025"},
        {QDate(2025, 3, 7), QDate(2025, 4, 1), "Du 07/03/2025 au 01/04/2025"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatValidity(c.start, c.end), QString::fromUtf8(c.text));
    }

    // A start date alone gives the "À partir du" text and survives a write unchanged.
    const ScheduleSlot slot = slotFrom(R"({"id":"s","startDate":"2025-03-07"})");
    EXPECT_EQ(slot.toJson()["startDate"], "2025-03-07");
    EXPECT_EQ(formatValidity(slot), QStringLiteral("À partir du 07/03/2025"));
}
