#pragma once

#include "platform/clock.h"

#include <utility>

namespace vp {

// A time read once from the program's clock: what work handed to a worker thread takes in its
// place, so that only the thread that owns the clock reads it.
class StoppedClock : public Clock
{
  public:
    explicit StoppedClock(QDateTime time) : m_time(std::move(time)) {}
    QDateTime now() const override { return m_time; }

  protected:
    QDateTime m_time;
};

} // namespace vp
