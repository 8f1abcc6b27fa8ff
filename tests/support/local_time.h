#pragma once

#include <QDateTime>

namespace vp::test {

// A moment of the local time zone, to the millisecond.
inline QDateTime localTime(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

} // namespace vp::test
