#pragma once

#include <QDate>
#include <QString>

namespace vp {

// "14 juil." for day 14 of month 7; "3/13" for a month outside 1..12.
QString frenchShortDayMonth(int day, int month);

// "Lundi 1er janvier", "Mercredi 15 mai": weekday, day and month, without the year.
QString frenchLongDate(const QDate &date);

} // namespace vp
