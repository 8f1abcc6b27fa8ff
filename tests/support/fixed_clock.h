#pragma once

#include "platform/clock.h"

namespace vp::test {

// A clock that shows the time it is given.
class FixedClock final : public Clock
{
  public:
    explicit FixedClock(QDateTime time) : m_time(std::move(time)) {}
    QDateTime now() const override { return m_time; }
    void set(QDateTime time) { m_time = std::move(time); }
    void advanceMSecs(qint64 ms) { m_time = m_time.addMSecs(ms); }

  private:
    QDateTime m_time;
};

} // namespace vp::test
