#pragma once

#include "platform/worker_job.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace vp::test {

// Every worker of the program's pool (workerPool()) kept busy until let go: work handed to a
// worker meanwhile waits in the pool's queue, so a test sees what the program does while such
// work runs. Let go at the latest when the holder goes, whatever became of the test.
class HeldWorkers
{
  public:
    HeldWorkers() : m_workers(workerPool().maxThreadCount())
    {
        for (int i = 0; i < m_workers; ++i) {
            // Shared with the workers, which may still wait on it once the holder is gone.
            workerPool().start([hold = m_hold] {
                ++hold->held;
                hold->gate.acquire();
            });
        }
    }
    ~HeldWorkers() { letGo(); }
    HeldWorkers(const HeldWorkers &) = delete;
    HeldWorkers &operator=(const HeldWorkers &) = delete;

    // Whether every worker is held, waited for a few seconds at most.
    [[nodiscard]] bool allHeld() const
    {
        return QTest::qWaitFor([this] { return m_hold->held == m_workers; }, 5000);
    }

    void letGo()
    {
        if (m_letGo) return;
        m_letGo = true;
        m_hold->gate.release(m_workers);
    }

  private:
    struct Hold
    {
        QSemaphore gate;
        std::atomic<int> held = 0;
    };

    const int m_workers;
    const std::shared_ptr<Hold> m_hold = std::make_shared<Hold>();
    bool m_letGo = false;
};

} // namespace vp::test
