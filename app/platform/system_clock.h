#pragma once

#include "platform/clock.h"

namespace vp {

// The system's time of day: the program's one clock, which AppServices holds.
class SystemClock final : public Clock
{
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace vp
