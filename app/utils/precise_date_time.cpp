#include "utils/precise_date_time.h"

#include <algorithm>

namespace vp {

namespace {

// The wall time read with the offset in force before the gap gives an instant after the gap;
// shown in local time it is the wall time moved forward by the gap's length (02:30 becomes 03:30
// when clocks jump from 02:00 to 03:00).
QDateTime resolveGap(const QDateTime &time)
{
    const QDateTime dayBefore(time.date().addDays(-1), time.time(), Qt::LocalTime);
    if (!dayBefore.isValid()) return time;
    return QDateTime(time.date(), time.time(), Qt::OffsetFromUTC, dayBefore.offsetFromUtc())
        .toLocalTime();
}

} // namespace

PreciseDateTime::PreciseDateTime(const QDateTime &time, int microsecond)
    : QDateTime(time), m_microsecond(std::clamp(microsecond, 0, 999))
{
    if (!isValid() && timeSpec() == Qt::LocalTime && date().isValid() && this->time().isValid()) {
        QDateTime::operator=(resolveGap(time));
    }
}

qint64 PreciseDateTime::toMicrosSinceEpoch() const
{
    return toMSecsSinceEpoch() * 1000 + m_microsecond;
}

} // namespace vp
