/*
 * Writes and reads ISO 8601 local date-times carried to the microsecond. formatLocalIso prints
 * local time with milliseconds, adding three more microsecond digits when they are non-zero.
 * parseIsoDateTime reads a date, an optional time with a fraction and an optional zone. It does so
 * through readDigits, which advances the shared position only when all the asked digits are there.
 */
#include "utils/iso_date.h"

namespace vp {

QString formatLocalIso(const PreciseDateTime &time)
{
    if (!time.isValid()) return {};
    QString text = time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // For example, a time 250 µs past its millisecond ends in ".123250"; with none, it keeps three
    // digits.
    if (time.microsecond() != 0) text += QString::asprintf("%03d", time.microsecond());
    return text;
}

namespace {

// Reads exactly `count` decimal digits at `pos`; -1 when they are not all there.
int readDigits(QStringView text, qsizetype &pos, int count)
{
    if (pos + count > text.size()) return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    pos += count;
    return value;
}

} // namespace

std::optional<PreciseDateTime> parseIsoDateTime(QStringView text)
{
    text = text.trimmed();
    qsizetype pos = 0;
    const int year = readDigits(text, pos, 4);
    if (year < 0 || pos >= text.size() || text[pos++] != u'-') return std::nullopt;
    const int month = readDigits(text, pos, 2);
    if (month < 0 || pos >= text.size() || text[pos++] != u'-') return std::nullopt;
    const int day = readDigits(text, pos, 2);
    const QDate date(year, month, day);
    // QDate rejects impossible days such as 2023-02-30, and also the -1 that readDigits returns
    // for missing digits.
    if (day < 0 || !date.isValid()) return std::nullopt;

    int hour = 0, minute = 0, second = 0, msec = 0, microsecond = 0;
    // With no time part, the time stays 00:00:00.
    if (pos < text.size() && (text[pos] == u'T' || text[pos] == u't' || text[pos] == u' ')) {
        ++pos;
        hour = readDigits(text, pos, 2);
        if (hour < 0 || pos >= text.size() || text[pos++] != u':') return std::nullopt;
        minute = readDigits(text, pos, 2);
        if (minute < 0) return std::nullopt;
        if (pos < text.size() && text[pos] == u':') {
            ++pos;
            second = readDigits(text, pos, 2);
            if (second < 0) return std::nullopt;
            if (pos < text.size() && (text[pos] == u'.' || text[pos] == u',')) {
                ++pos;
                int digits = 0;
                int fraction = 0; // in microseconds
                // Digits past the sixth are read but dropped. ".1234567" gives 123456 µs, split
                // into msec 123 and microsecond 456; ".5" is padded to 500000, which is msec 500.
                while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
                    if (digits < 6) fraction = fraction * 10 + (text[pos].unicode() - u'0');
                    ++digits;
                    ++pos;
                }
                // Between one and nine fraction digits are accepted.
                if (digits < 1 || digits > 9) return std::nullopt;
                for (int i = digits; i < 6; ++i)
                    fraction *= 10;
                msec = fraction / 1000;
                microsecond = fraction % 1000;
            }
        }
    }
    const QTime time(hour, minute, second, msec);
    // QTime rejects hour 24, minute 60 and second 60.
    if (!time.isValid()) return std::nullopt;

    // With no zone, the time is read as local.
    if (pos == text.size()) {
        return PreciseDateTime(QDateTime(date, time, Qt::LocalTime), microsecond);
    }
    int offsetSeconds = 0;
    if (text[pos] == u'Z' || text[pos] == u'z') {
        ++pos;
    } else if (text[pos] == u'+' || text[pos] == u'-') {
        const int sign = text[pos] == u'-' ? -1 : 1;
        ++pos;
        const int oh = readDigits(text, pos, 2);
        if (oh < 0 || oh > 23) return std::nullopt;
        int om = 0;
        // The offset minutes are optional, and so is the colon before them, so "+05", "+0530" and
        // "+05:30" all parse.
        if (pos < text.size()) {
            if (text[pos] == u':') ++pos;
            om = readDigits(text, pos, 2);
            if (om < 0 || om > 59) return std::nullopt;
        }
        offsetSeconds = sign * (oh * 3600 + om * 60);
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    // A zoned time is shifted into local time, matching what a zone-less one gives.
    return PreciseDateTime(QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds).toLocalTime(),
                           microsecond);
}

} // namespace vp
