#pragma once

#include <QDateTime>

#include <utility>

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
