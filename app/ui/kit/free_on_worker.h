#pragma once

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace vp {

// Hands `value` to a worker thread that destroys it: a list of thousands of records takes tens
// of milliseconds to free, a pause the window would show. What `value` holds must be safe to
// release from another thread (Qt's shared containers and plain values are).
template <typename T> void freeOnWorker(T &&value)
{
    // The task, and the value it holds, is deleted on the worker once run.
    QFuture<void> freeing = QtConcurrent::run([held = std::forward<T>(value)] {});
}

} // namespace vp
