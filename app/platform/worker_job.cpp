#include "platform/worker_job.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace vp {

namespace {

// What the pool runs ends before the application object does, as what Qt's own pool runs does:
// work left running at exit would meet the program's statics being destroyed.
void waitForWorkers()
{
    workerPool().waitForDone();
}

} // namespace

QThreadPool &workerPool()
{
    // Never deleted: a pool destroyed with the statics would wait there for work that may use
    // statics gone before it, and a value freed by a late destructor still needs a pool. At least
    // two threads, so that a long import leaves one for a reply or a value to free.
    static QThreadPool *const pool = [] {
        auto *workers = new QThreadPool;
        workers->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        qAddPostRoutine(waitForWorkers);
        return workers;
    }();
    return *pool;
}

} // namespace vp
