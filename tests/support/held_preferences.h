#pragma once

// Preferences in memory that give the store's worker a connection of its own, as the program's
// database does, and whose reads through such a connection wait while the test holds them: a
// test sees what a screen shows while the store is being read, then lets the read end.
//
//     auto reads = std::make_shared<test::HeldReads>();
//     FakeServicesOptions options;
//     options.makePreferences = [reads] { return std::make_unique<test::HeldPreferences>(reads); };
//     reads->hold(); /* press, look */ reads->release();

#include "platform/preferences.h"
#include "support/memory_preferences.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <memory>

namespace vp::test {

// The values every connection shares, and the hold on the workers' reads.
class HeldReads
{
  public:
    // Reads through a worker's connection wait from now on, until release().
    void hold()
    {
        QMutexLocker lock(&m_mutex);
        m_held = true;
    }
    void release()
    {
        QMutexLocker lock(&m_mutex);
        m_held = false;
        m_released.wakeAll();
    }
    // Reads waiting now.
    int waiting() const
    {
        QMutexLocker lock(&m_mutex);
        return m_waiting;
    }

  private:
    friend class HeldPreferences;

    // Runs `call` on the values; first waits while held when `worker`.
    template <typename Call> auto with(bool worker, Call call)
    {
        QMutexLocker lock(&m_mutex);
        if (worker) {
            ++m_waiting;
            while (m_held)
                m_released.wait(&m_mutex);
            --m_waiting;
        }
        return call(m_values);
    }

    mutable QMutex m_mutex;
    QWaitCondition m_released;
    bool m_held = false;
    int m_waiting = 0;
    MemoryPreferences m_values;
};

class HeldPreferences final : public Preferences
{
  public:
    explicit HeldPreferences(std::shared_ptr<HeldReads> reads, bool worker = false)
        : m_reads(std::move(reads)), m_worker(worker)
    {}

    std::optional<QString> getString(const QString &key) override
    {
        return m_reads->with(m_worker, [&](Preferences &p) { return p.getString(key); });
    }
    void setString(const QString &key, const QString &value) override
    {
        m_reads->with(false, [&](Preferences &p) { p.setString(key, value); });
    }
    std::optional<QStringList> getStringList(const QString &key) override
    {
        return m_reads->with(m_worker, [&](Preferences &p) { return p.getStringList(key); });
    }
    void setStringList(const QString &key, const QStringList &value) override
    {
        m_reads->with(false, [&](Preferences &p) { p.setStringList(key, value); });
    }
    void remove(const QString &key) override
    {
        m_reads->with(false, [&](Preferences &p) { p.remove(key); });
    }
    bool update(const QString &key, const Change &change) override
    {
        return m_reads->with(false, [&](Preferences &p) { return p.update(key, change); });
    }
    std::shared_ptr<const WorkerOpener> openerForWorker() const override
    {
        return std::make_shared<const Opener>(m_reads);
    }

  private:
    // A worker's connection to the same values, whose reads wait while held.
    class Opener final : public WorkerOpener
    {
      public:
        explicit Opener(std::shared_ptr<HeldReads> reads) : m_reads(std::move(reads)) {}
        std::unique_ptr<Preferences> open() const override
        {
            return std::make_unique<HeldPreferences>(m_reads, true);
        }

      private:
        const std::shared_ptr<HeldReads> m_reads;
    };

    std::shared_ptr<HeldReads> m_reads;
    bool m_worker;
};

} // namespace vp::test
