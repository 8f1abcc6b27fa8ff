#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vp::test {

// Runs `answer` on the modal window that the code under test is about to open, from inside that
// window's own event loop. Gives up after `timeoutMs` so a dialog that never opens fails the
// test instead of hanging it. Deleting the returned timer withdraws the answer (a test whose
// dialog may not open must do so before the objects `answer` uses are gone).
inline QPointer<QTimer> whenModalOpens(std::function<void(QWidget *)> answer, int timeoutMs = 5000)
{
    auto *poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, answer, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            answer(modal);
        } else if (clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
    return poll;
}

} // namespace vp::test
