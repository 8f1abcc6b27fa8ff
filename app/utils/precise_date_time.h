#pragma once

#include <QDateTime>

namespace vp {

// A date-time that keeps microseconds. QDateTime stops at milliseconds, so the part below the
// millisecond (0 to 999 µs) rides beside it: a stored "…09.123456" is written back as it was read.
// It is a QDateTime for everything else, so screens read dates and times from it as usual; a
// plain QDateTime assigned to it has no microseconds.
class PreciseDateTime : public QDateTime
{
  public:
    PreciseDateTime() = default;
    // Implicit on purpose: every QDateTime is a PreciseDateTime without microseconds. A local
    // time that falls in a daylight-saving gap (it does not exist, and Qt makes it invalid) is
    // moved forward by the length of the gap, as a clock set by hand would be.
    PreciseDateTime(const QDateTime &time, int microsecond = 0);

    // 0 to 999: the microseconds after the last whole millisecond.
    int microsecond() const { return m_microsecond; }
    qint64 toMicrosSinceEpoch() const;

    // Equal instants to the microsecond; a plain QDateTime counts as one without microseconds.
    // (The C++20 rewrites give the reversed and != forms.)
    friend bool operator==(const PreciseDateTime &a, const PreciseDateTime &b)
    {
        return static_cast<const QDateTime &>(a) == static_cast<const QDateTime &>(b) &&
               a.m_microsecond == b.m_microsecond;
    }
    friend bool operator==(const PreciseDateTime &a, const QDateTime &b)
    {
        return a == PreciseDateTime(b);
    }

  private:
    int m_microsecond = 0;
};

} // namespace vp
