/*
 * Checks the ISO 8601 text helpers. formatLocalIso writes a local time with every field
 * zero-padded and exactly three millisecond digits. parseIsoDateTime reads a set of date and time
 * forms into a local QDateTime, and gives no value for anything else. A time that is written and
 * then read back must be the same instant.
 */
#include "utils/iso_date.h"

#include <gtest/gtest.h>

using namespace vp;

TEST(IsoDate, WritesLocalTimeWithMilliseconds)
{
    // Single-digit fields are padded: 9:03:07 becomes 09:03:07, and 250 ms becomes .250.
    const QDateTime time(QDate(2024, 5, 15), QTime(9, 3, 7, 250), Qt::LocalTime);
    EXPECT_EQ(formatLocalIso(time), QStringLiteral("2024-05-15T09:03:07.250"));
    // A time of midnight still writes the time part and .000, so the written text always has the
    // same length.
    EXPECT_EQ(formatLocalIso(QDateTime(QDate(2024, 1, 2), QTime(0, 0), Qt::LocalTime)),
              QStringLiteral("2024-01-02T00:00:00.000"));
}

TEST(IsoDate, ReadsTheFormsWeMeet)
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
    };
    // A lone fraction digit counts as tenths (.1 gives 100 ms), and digits past the third are cut
    // rather than rounded (.123456789 gives 123). The times 11:30+02:00 and 04:30-0500 both name
    // 09:30 UTC. A dot with no digits, ten fraction digits, a one-digit offset, a zone name, month
    // 13, day 30 of February, hour 25 and an unpadded month are all refused.
    const Case cases[] = {
        {"2024-05-15", local(2024, 5, 15, 0, 0, 0, 0)},
        {"2024-05-15T09:30", local(2024, 5, 15, 9, 30, 0, 0)},
        {"2024-05-15 09:30:05", local(2024, 5, 15, 9, 30, 5, 0)},
        {"2024-05-15T09:30:05.1", local(2024, 5, 15, 9, 30, 5, 100)},
        {"2024-05-15T09:30:05.123456", local(2024, 5, 15, 9, 30, 5, 123)},
        {"2024-05-15T09:30:05.123456789", local(2024, 5, 15, 9, 30, 5, 123)},
        {"2024-05-15T09:30:05Z", utc(2024, 5, 15, 9, 30, 5)},
        {"2024-05-15T11:30:05+02:00", utc(2024, 5, 15, 9, 30, 5)},
        {"2024-05-15T04:30:05-0500", utc(2024, 5, 15, 9, 30, 5)},
        {"2024-05-15T09:30:05.5z", utc(2024, 5, 15, 9, 30, 5).addMSecs(500)},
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
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch());
            EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime);
        }
    }
}

TEST(IsoDate, WrittenTimeReadsBackEqual)
{
    // The last millisecond before midnight must survive the write and the read with its 999 ms
    // intact.
    const QDateTime time(QDate(2023, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime);
    EXPECT_EQ(parseIsoDateTime(formatLocalIso(time)), time);
}
