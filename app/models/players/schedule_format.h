#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <set>

namespace vp {

struct ScheduleSlot;

// French text of a slot's validity period, dates as "dd/MM/yyyy": "" without dates,
// "Jusqu'au …", "À partir du …" or "Du … au …".
QString formatValidity(const std::optional<QDate> &startDate, const std::optional<QDate> &endDate);
QString formatValidity(const ScheduleSlot &slot);

// French text of a slot's weekdays: "Tous les jours", "Semaine (L-V)", "Week-end", or the day
// letters in ascending order separated by spaces ("?" for a number that is not a weekday).
QString formatDays(const std::set<int> &days);
QString formatDays(const ScheduleSlot &slot);

} // namespace vp
