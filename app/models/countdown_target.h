#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace vp {

// The target of a countdown item as its dialog reads and writes it: a time of day for the daily
// mode ("17:00"), a local date and time for the once mode ("2026-12-24T18:30").
struct DailyTime
{
    int hour = 17;
    int minute = 0;

    friend bool operator==(const DailyTime &, const DailyTime &) = default;
};

// The stored daily target split at ":": the hour from the first piece and the minute from the
// second, each read as a whole number; `defaultHour` and 0 stand for what cannot be read, and no
// range is checked ("8" gives 08:00, "abc" 17:00, "25:70" stays 25:70).
DailyTime readDailyTarget(const std::optional<QString> &stored, int defaultHour = 17);

// Hour and minute with two digits each at least, joined by ":".
QString dailyTimeText(const DailyTime &time);

// A once target's day and time of day, kept apart so that a local time skipped by a clock change
// still reads and writes as typed.
struct OnceTarget
{
    QDate day;
    QTime time;

    // "24/12/2026 18:30", as the dialog shows it.
    QString shown() const;
};

// A stored once target read: the written form, or longer forms with seconds. None when it does
// not read.
std::optional<OnceTarget> readOnceTarget(const QString &stored);

// The written form of a once target, to the minute.
QString onceTargetText(const QDate &day, const QTime &time);

} // namespace vp
