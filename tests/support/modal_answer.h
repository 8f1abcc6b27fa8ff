#pragma once

#include "support/case_scope.h"
#include "support/run_queued_events.h"
#include "ui/kit/overlay_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vp::test {

// The dialog in front: the program's own overlay dialog, else a Qt modal window (a standard
// message box, for instance).
inline QWidget *openDialog()
{
    if (OverlayDialog *overlay = OverlayDialog::topmost()) return overlay;
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

// Runs `answer` on the dialog that the code under test is about to open, from the event loop
// while the code awaits it. Gives up after `timeoutMs` so a dialog that never opens fails the
// test instead of hanging it. Deleting the returned timer withdraws the answer (a test whose
// dialog may not open must do so before the objects `answer` uses are gone); it is withdrawn
// at the end of the case at the latest.
inline QPointer<QTimer> whenModalOpens(std::function<void(QWidget *)> answer, int timeoutMs = 5000)
{
    auto *poll = new QTimer(caseScope());
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, answer, timeoutMs] {
        if (QWidget *dialog = openDialog()) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        } else if (clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
    return poll;
}

// Waits until no dialog is open any more, then lets the code that awaited the last one take its
// next step (it is resumed from the event loop). False when a dialog is still open after
// `timeoutMs`.
inline bool waitForNoDialog(int timeoutMs = 10000)
{
    const bool closed = QTest::qWaitFor([] { return openDialog() == nullptr; }, timeoutMs);
    runQueuedEvents();
    return closed;
}

// Waits until `dialog` is in front again (what was opened over it has closed), then lets the
// code that awaited the closed one take its next step. False when it is not back after
// `timeoutMs`.
inline bool waitUntilInFront(QWidget *dialog, int timeoutMs = 10000)
{
    const bool back = QTest::qWaitFor([dialog] { return openDialog() == dialog; }, timeoutMs);
    runQueuedEvents();
    return back;
}

// Waits until the answer set with whenModalOpens has run and its dialog has closed, then as
// waitForNoDialog.
inline bool waitUntilAnswered(const QPointer<QTimer> &answer, int timeoutMs = 10000)
{
    if (!QTest::qWaitFor([&] { return answer.isNull(); }, timeoutMs)) return false;
    return waitForNoDialog(timeoutMs);
}

} // namespace vp::test
