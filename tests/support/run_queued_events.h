#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>

#include <functional>

namespace vp::test {

// Runs what is already queued on the event loop, and what that queues in turn a few rounds deep,
// without sleeping: the endings of requests cancelled with a window (resumed by a queued call),
// the deletions they leave behind, a coroutine's next step after a dialog closed. A test calls it
// before asserting that something did NOT happen, once the event that could have caused it is
// over.
inline void runQueuedEvents(int rounds = 3)
{
    for (int round = 0; round < rounds; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Runs the event loop until `done` holds, then runs what is queued, until `done` still holds
// after that; false when `timeoutMs` is up first. For a fake server whose last exchange is over:
// its client's reaction to the answer may open the next one.
inline bool runUntilSettled(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake; // ends the wait for events when the time is up
    wake.setSingleShot(true);
    wake.start(timeoutMs);
    do {
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        if (!done()) return false;
        runQueuedEvents();
    } while (!done());
    return true;
}

} // namespace vp::test
