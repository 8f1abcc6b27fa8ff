#pragma once

#include <QCoreApplication>
#include <QEvent>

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

} // namespace vp::test
