/*
 * Reads and writes the two kinds of countdown target. One is a daily time stored as "H:mm"; the
 * other is a one-off moment stored as "yyyy-MM-ddTHH:mm", with optional seconds and milliseconds
 * when read. OnceTarget::shown gives the one-off target as "dd/MM/yyyy HH:mm".
 */
#include "models/countdown_target.h"

#include "utils/whole_number.h"

#include <QStringList>

namespace vp {

DailyTime readDailyTarget(const std::optional<QString> &stored, int defaultHour)
{
    // No stored text reads as defaultHour:00. An unreadable hour falls back to defaultHour, and a
    // missing or unreadable minute to 0. So "8" gives 8:00, and "x:30" gives defaultHour:30.
    const QStringList pieces = stored.value_or(QString::number(defaultHour) + QStringLiteral(":00"))
                                   .split(QLatin1Char(':'));
    DailyTime time;
    time.hour = readWholeNumber(pieces.value(0)).value_or(defaultHour);
    time.minute = pieces.size() >= 2 ? readWholeNumber(pieces.at(1)).value_or(0) : 0;
    return time;
}

QString dailyTimeText(const DailyTime &time)
{
    const auto twoDigits = [](int value) {
        const QString text = QString::number(value);
        // Pads single digits only: 7 gives "07", while 12 stays "12".
        return text.size() < 2 ? QStringLiteral("0") + text : text;
    };
    return twoDigits(time.hour) + QLatin1Char(':') + twoDigits(time.minute);
}

QString OnceTarget::shown() const
{
    return day.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm"));
}

std::optional<OnceTarget> readOnceTarget(const QString &stored)
{
    // At least 16 characters ("yyyy-MM-ddTHH:mm") with a T at index 10 are required before any
    // parsing.
    if (stored.size() < 16 || stored.at(10) != QLatin1Char('T')) return std::nullopt;
    const QDate day = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) return std::nullopt;
    static const QString patterns[] = {
        QStringLiteral("HH:mm"),
        QStringLiteral("HH:mm:ss"),
        QStringLiteral("HH:mm:ss.zzz"),
    };
    // Patterns are tried from shortest to longest. A time of "09:30:15" fails "HH:mm" and matches
    // "HH:mm:ss"; a trailing zone such as "Z" matches none.
    for (const QString &pattern : patterns) {
        const QTime time = QTime::fromString(stored.mid(11), pattern);
        if (time.isValid()) return OnceTarget{day, time};
    }
    return std::nullopt;
}

QString onceTargetText(const QDate &day, const QTime &time)
{
    // Writes only hours and minutes, so a target read with seconds loses them when it is written
    // again.
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
           time.toString(QStringLiteral("HH:mm"));
}

} // namespace vp
