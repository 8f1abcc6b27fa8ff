#pragma once

#include "platform/stopped_clock.h"

namespace vp::test {

// A clock that shows the time it is given, which the test moves.
class FixedClock final : public StoppedClock
{
  public:
    using StoppedClock::StoppedClock;
    void set(QDateTime time) { m_time = std::move(time); }
    void advanceMSecs(qint64 ms) { m_time = m_time.addMSecs(ms); }
};

} // namespace vp::test
