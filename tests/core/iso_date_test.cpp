/*
 * Tests formatLocalIso and parseIsoDateTime on tables of dates and texts, each test run once per
 * zone of test::dateTableZones through a parameterized fixture whose member sets the zone. Writing
 * gives local wall-clock time with milliseconds, plus three more digits only when the microseconds
 * are not zero. Reading accepts date-only, minute, second and fraction forms, with or without an
 * offset, and yields local time. The last two tests check that written texts read back unchanged
 * and that times inside a skipped hour move forward.
 */
#include "utils/iso_date.h"

#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace vp;

// Every case runs under each zone of test::dateTableZones: local times are the zone's own.
class IsoDateInZone : public ::testing::TestWithParam<const char *>
{
  protected:
    // Built with the fixture, before the test body runs, so the QDateTime values in every table
    // below are already taken in the parameter's zone.
    test::ScopedTimeZone zone{GetParam()};
};

// Test names may hold only letters, digits and underscores, so the lambda turns each slash of the
// zone name into an underscore: Europe/Paris becomes Europe_Paris.
INSTANTIATE_TEST_SUITE_P(Zones, IsoDateInZone, ::testing::ValuesIn(test::dateTableZones),
                         [](const auto &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (c == '/') c = '_';
                             return name;
                         });

TEST_P(IsoDateInZone, WritesLocalTimeWithMillisecondsAndMicrosecondsWhenNotZero)
{
    const QDateTime time(QDate(2024, 5, 15), QTime(9, 3, 7, 250), Qt::LocalTime);
    struct Case
    {
        PreciseDateTime time;
        const char *text;
    };
    // A plain QDateTime becomes a PreciseDateTime with zero microseconds and writes milliseconds
    // only, while 42 µs gives .250042; a UTC time is written as local wall clock, and a default
    // PreciseDateTime writes an empty string.
    const Case cases[] = {
        {time, "2024-05-15T09:03:07.250"},
        {QDateTime(QDate(2024, 1, 2), QTime(0, 0), Qt::LocalTime), "2024-01-02T00:00:00.000"},
        {PreciseDateTime(time, 42), "2024-05-15T09:03:07.250042"},
        {PreciseDateTime(time, 999), "2024-05-15T09:03:07.250999"},
        {PreciseDateTime(time.toUTC(), 1), "2024-05-15T09:03:07.250001"},
        {PreciseDateTime(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatLocalIso(c.time), QString::fromUtf8(c.text));
    }
}

TEST_P(IsoDateInZone, ReadsTheFormsWeMeet)
{
    const auto local = [](int y, int mo, int d, int h, int mi, int s, int ms) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
    };
    const auto utc = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toLocalTime();
    };
    struct Case
    {
        const char *text;
        std::optional<QDateTime> expected;
        int microsecond = 0;
    };
    // Fractions fill milliseconds first, then microseconds: .1 gives 100 ms, .1234 gives 123 ms
    // and 400 µs, and nine digits are still read with six kept, but ten are refused, as is a bare
    // dot. Z in either case and offsets such as +02:00 and -0500 are accepted; +2, a zone name,
    // day-first dates, one-digit months and impossible dates or hours are not.
    const Case cases[] = {
        {"2024-05-15", local(2024, 5, 15, 0, 0, 0, 0)},
        {"2024-05-15T09:30", local(2024, 5, 15, 9, 30, 0, 0)},
        {"2024-05-15 09:30:05", local(2024, 5, 15, 9, 30, 5, 0)},
        {"2024-05-15T09:30:05.1", local(2024, 5, 15, 9, 30, 5, 100)},
        {"2024-05-15T09:30:05.1234", local(2024, 5, 15, 9, 30, 5, 123), 400},
        {"2024-05-15T09:30:05.123456", local(2024, 5, 15, 9, 30, 5, 123), 456},
        {"2024-05-15T09:30:05.123456789", local(2024, 5, 15, 9, 30, 5, 123), 456},
        {"2024-05-15T09:30:05.000001", local(2024, 5, 15, 9, 30, 5, 0), 1},
        {"2024-05-15T09:30:05Z", utc(2024, 5, 15, 9, 30, 5)},
        {"2024-05-15T11:30:05+02:00", utc(2024, 5, 15, 9, 30, 5)},
        {"2024-05-15T04:30:05-0500", utc(2024, 5, 15, 9, 30, 5)},
        {"2024-05-15T09:30:05.5z", utc(2024, 5, 15, 9, 30, 5).addMSecs(500)},
        {"2024-05-15T09:30:05.250042Z", utc(2024, 5, 15, 9, 30, 5).addMSecs(250), 42},
        {"", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"2024-05-15T25:00", std::nullopt},
        {"2024-05-15T09:30:05.", std::nullopt},
        {"2024-05-15T09:30:05.1234567890", std::nullopt},
        {"2024-05-15T09:30:05+2", std::nullopt},
        {"2024-05-15T09:30:05 UTC", std::nullopt},
        {"15/05/2024", std::nullopt},
        {"2024-5-15", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseIsoDateTime(QString::fromUtf8(c.text));
        // ASSERT ends the test on a mismatch, so c.expected is never dereferenced while empty.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            // Epoch milliseconds compare the instant whatever form the zone takes; the spec is
            // checked separately below and must be local even for texts that carried an offset.
            EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch());
            EXPECT_EQ(parsed->microsecond(), c.microsecond);
            EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime);
        }
    }
}

// Read and written back, a stored text comes out as it went in: microseconds included, and the
// local time of a fold (the hour that the end of daylight saving repeats) too.
TEST_P(IsoDateInZone, StoredTextsComeBackUnchanged)
{
    // A fold text names two instants; the test only needs the written text to match, whichever
    // instant the parser picks.
    for (const char *text :
         {"2025-03-07T15:05:09.123456", "2025-03-07T15:05:09.123", "2025-03-07T15:05:09.000001",
          "2023-12-31T23:59:59.999", "2025-10-26T02:30:00.000", "2025-11-02T01:30:00.500",
          "2025-04-06T01:45:00.000"}) {
        SCOPED_TRACE(text);
        const auto parsed = parseIsoDateTime(QString::fromUtf8(text));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(formatLocalIso(*parsed), QString::fromUtf8(text));
    }
    const PreciseDateTime time(QDateTime(QDate(2024, 2, 29), QTime(12, 0, 0, 7), Qt::LocalTime), 8);
    // Compares whole values, so the leap day, the 7 ms and the 8 µs must all survive writing and
    // reading.
    EXPECT_EQ(parseIsoDateTime(formatLocalIso(time)), time);
}

// A local time that does not exist, because the clocks jumped over it, is never left invalid
// (Qt writes an invalid time as ""): it moves forward by the length of the gap.
TEST_P(IsoDateInZone, TimeInADaylightSavingGapMovesForwardByTheGap)
{
    struct Gap
    {
        const char *zone;
        const char *text;
        const char *resolved;
    };
    const Gap gaps[] = {
        {"Europe/Paris", "2025-03-30T02:30:00.000", "2025-03-30T03:30:00.000"},
        {"America/New_York", "2025-03-09T02:00:00.250", "2025-03-09T03:00:00.250"},
        {"Australia/Lord_Howe", "2025-10-05T02:15:00.000123", "2025-10-05T02:45:00.000123"},
    };
    for (const Gap &gap : gaps) {
        // Each gap belongs to one zone, so its row is skipped under any other parameter.
        if (std::string_view(gap.zone) != GetParam()) continue;
        SCOPED_TRACE(gap.text);
        const auto parsed = parseIsoDateTime(QString::fromUtf8(gap.text));
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(parsed->isValid());
        // The Lord Howe gap is half an hour, so 02:15 becomes 02:45, while the other two rows move
        // by a full hour.
        EXPECT_EQ(formatLocalIso(*parsed), QString::fromUtf8(gap.resolved));

        // A time made here, not read, is moved the same way.
        const QDateTime made(parsed->date(),
                             QTime::fromString(QString::fromUtf8(gap.text).mid(11, 8)),
                             Qt::LocalTime);
        EXPECT_EQ(formatLocalIso(made),
                  QString::fromUtf8(gap.resolved).left(19) + QStringLiteral(".000"));
    }
}
