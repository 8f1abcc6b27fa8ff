#pragma once

#include <QDateTime>

namespace vp {

// The time of day, behind a seam so tests can fix it.
class Clock
{
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace vp
