/*
 * Formats dates as French text: either a short day with an abbreviated month, or a long weekday,
 * day and month. Both forms look their names up in fixed UTF-8 tables.
 */
#include "utils/french_dates.h"

#include <array>

namespace vp {

QString frenchShortDayMonth(int day, int month)
{
    static const std::array<const char *, 12> months = {"janv.", "févr.", "mars",  "avr.",
                                                        "mai",   "juin",  "juil.", "août",
                                                        "sept.", "oct.",  "nov.",  "déc."};
    if (month < 1 || month > 12) return QStringLiteral("%1/%2").arg(day).arg(month);
    return QStringLiteral("%1 %2").arg(day).arg(QString::fromUtf8(months[month - 1]));
}

QString frenchLongDate(const QDate &date)
{
    static const std::array<const char *, 7> weekdays = {"lundi",    "mardi",  "mercredi", "jeudi",
                                                         "vendredi", "samedi", "dimanche"};
    static const std::array<const char *, 12> months = {
        "janvier", "février", "mars",      "avril",   "mai",      "juin",
        "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    if (!date.isValid()) return {};
    // French writes the first of the month as the ordinal "1er"; other days stay plain numbers.
    const QString day = date.day() == 1 ? QStringLiteral("1er") : QString::number(date.day());
    QString text = QStringLiteral("%1 %2 %3")
                       .arg(QString::fromUtf8(weekdays[date.dayOfWeek() - 1]), day,
                            QString::fromUtf8(months[date.month() - 1]));
    // The weekday starts the text, so it takes a capital: "lundi" becomes "Lundi".
    text[0] = text[0].toUpper();
    return text;
}

} // namespace vp
