/*
 * Turns a schedule slot's dates and weekdays into the French texts shown for it. The ScheduleSlot
 * overloads only pass the slot's fields on to the field-wise forms.
 */
#include "models/players/schedule_format.h"

#include "models/players/schedule_slot.h"

#include <QStringList>

namespace vp {

namespace {

QString frenchDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString formatValidity(const std::optional<QDate> &startDate, const std::optional<QDate> &endDate)
{
    if (startDate && endDate) {
        return QStringLiteral("Du ") + frenchDate(*startDate) + QStringLiteral(" au ") +
               frenchDate(*endDate);
    }
    if (startDate) return QStringLiteral("À partir du ") + frenchDate(*startDate);
    if (endDate) return QStringLiteral("Jusqu'au ") + frenchDate(*endDate);
    return {};
}

QString formatValidity(const ScheduleSlot &slot)
{
    return formatValidity(slot.startDate, slot.endDate);
}

QString formatDays(const std::set<int> &days)
{
    // Compared as whole sets: seven numbers of which one is not a weekday are not "every day".
    if (days == std::set<int>{1, 2, 3, 4, 5, 6, 7}) return QStringLiteral("Tous les jours");
    // The set must be exactly {1, …, 5}: adding 6 matches no named case and falls through to
    // letters.
    if (days == std::set<int>{1, 2, 3, 4, 5}) return QStringLiteral("Semaine (L-V)");
    if (days == std::set<int>{6, 7}) return QStringLiteral("Week-end");
    static constexpr char16_t letters[] = u"LMMJVSD";
    QStringList parts;
    for (const int day : days) {
        // Day 1 maps to index 0. Tuesday and Wednesday share the letter "M", so {2, 3, 6} gives "M
        // M S".
        parts.append(day >= 1 && day <= 7 ? QString(QChar(letters[day - 1])) : QStringLiteral("?"));
    }
    return parts.join(u' ');
}

QString formatDays(const ScheduleSlot &slot)
{
    return formatDays(slot.days);
}

} // namespace vp
