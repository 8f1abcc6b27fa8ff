#pragma once

#include <QDateTime>

namespace vp {

// The time of day, behind a seam so tests can fix it. The program reads the system's
// (SystemClock) and hands work on a worker thread a time read once (StoppedClock).
class Clock
{
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

} // namespace vp
