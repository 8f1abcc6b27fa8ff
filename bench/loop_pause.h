#pragma once

#include "best_of.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace vp::bench {

// The longest the event loop went without turning while it ran: the largest gap between two
// ticks of a 5 ms timer, in milliseconds. A window that pauses longer than about 100 ms is felt
// as frozen; it also counts the pauses longer than kLongPauseMs, which a user feels as jolts.
class LoopPause
{
  public:
    static constexpr double kLongPauseMs = 50;

    LoopPause()
    {
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(5);
        QObject::connect(&m_beat, &QTimer::timeout, &m_beat, [this] { tick(); });
    }

    void start()
    {
        m_longest = 0;
        m_longPauses = 0;
        m_since.start();
        m_beat.start();
    }

    double stop()
    {
        tick();
        m_beat.stop();
        return m_longest;
    }

    // The pauses longer than kLongPauseMs from start() to stop().
    int longPauses() const { return m_longPauses; }

  private:
    void tick()
    {
        const double gap = double(m_since.nsecsElapsed()) / 1e6;
        m_longest = std::max(m_longest, gap);
        m_longPauses += gap > kLongPauseMs ? 1 : 0;
        m_since.restart();
    }

    QTimer m_beat;
    QElapsedTimer m_since;
    double m_longest = 0;
    int m_longPauses = 0;
};

// Turns the event loop until `done` holds or `timeoutMs` passed, then `afterMs` more so that
// what follows (the first frames) is counted too. False when it timed out.
inline bool turnUntil(const std::function<bool()> &done, int timeoutMs, int afterMs = 100)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const bool reached = done();
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < afterMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return reached;
}

// Turns the event loop until the screen is still: for `quietMs`, nothing delivered to the
// application's objects but the ticks of QTimers (such as LoopPause's beat) and deletions; or
// until `limitMs` passed. Paints and layouts count, and so does work left to later turns (a single
// shot, a queued call, a worker's result, heights measured on later timers), which changes the
// screen in its turn. False when it was never still.
inline bool turnUntilStill(int quietMs = 250, int limitMs = 60000)
{
    // Sees every event the application sends, and notes the last that was some work.
    class Watch : public QObject
    {
      public:
        Watch() { m_sinceWork.start(); }
        qint64 quietFor() const { return m_sinceWork.elapsed(); }

      protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            const bool beat = event->type() == QEvent::Timer && qobject_cast<QTimer *>(watched);
            if (!beat && event->type() != QEvent::DeferredDelete) m_sinceWork.restart();
            return false;
        }

      private:
        QElapsedTimer m_sinceWork;
    };
    Watch watch;
    QCoreApplication::instance()->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    while (watch.quietFor() < quietMs && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::instance()->removeEventFilter(&watch);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return watch.quietFor() >= quietMs;
}

// What watchOpening() and listViewOpening() take as `afterMs` to go on until the screen is still
// (turnUntilStill()) rather than for a set time.
inline constexpr int kUntilStill = -1;

// The reference of the list benchmarks: the longest pause while a plain list of `count` labels
// is built at once in a scroll area over `host` and shown, as a list without laziness would be.
inline double plainListPause(QWidget *host, int count)
{
    LoopPause pause;
    pause.start();
    QScrollArea *scroll = nullptr;
    QTimer::singleShot(0, host, [&] {
        scroll = new QScrollArea(host);
        scroll->setWidgetResizable(true);
        auto *list = new QWidget;
        auto *layout = new QVBoxLayout(list);
        for (int i = 0; i < count; ++i)
            layout->addWidget(new QLabel(QStringLiteral("Élément n° %1").arg(i), list));
        scroll->setWidget(list);
        scroll->setGeometry(host->rect());
        scroll->show();
    });
    turnUntil([&] { return scroll != nullptr; }, 600000);
    const double longest = pause.stop();
    delete scroll;
    QCoreApplication::processEvents();
    return longest;
}

// An opening as the user lives it: the longest pause of the event loop from the opening until a
// while after the screen is ready, and the time from the opening to its first frame drawn ready.
struct Opening
{
    double pauseMs = 0;
    double firstFrameMs = 0;
};

// The rounds of an opening: its pause and its first frame, each at its best and its worst.
struct OpeningRounds
{
    Rounds pause;
    Rounds firstFrame;

    void add(const Opening &opening)
    {
        pause.add(opening.pauseMs);
        firstFrame.add(opening.firstFrameMs);
    }

    // One line: "  <what>: pause ... ms best, ... worst; first frame ... best, ... worst".
    void print(const std::string &what) const
    {
        std::printf("  %s: pause %7.1f ms best, %7.1f worst; first frame %7.1f best, %7.1f worst\n",
                    what.c_str(), pause.best, pause.worst, firstFrame.best, firstFrame.worst);
    }

    // One line of the ratios of these rounds to the `reference`'s, best to best, worst to worst.
    void printAgainst(const std::string &what, const OpeningRounds &reference) const
    {
        std::printf("  %s: pause x%.2f best, x%.2f worst; first frame x%.2f best, x%.2f worst\n",
                    what.c_str(), pause.best / reference.pause.best,
                    pause.worst / reference.pause.worst,
                    firstFrame.best / reference.firstFrame.best,
                    firstFrame.worst / reference.firstFrame.worst);
    }
};

// Calls `open`, turns the event loop until `ready` holds, draws `window` then, and turns `afterMs`
// more (or until the screen is still, for kUntilStill) so that the work left after the first frame
// is counted too. Ends the benchmark when the screen is not ready within `timeoutMs`.
inline Opening watchOpening(const std::function<void()> &open, const std::function<bool()> &ready,
                            QWidget *window, int afterMs = 100, int timeoutMs = 600000)
{
    Opening opening;
    LoopPause pause;
    QElapsedTimer since;
    pause.start();
    since.start();
    open();
    if (!turnUntil(ready, timeoutMs, 0)) {
        std::fprintf(stderr, "the screen was not ready within %d ms\n", timeoutMs);
        std::exit(1);
    }
    window->repaint();
    opening.firstFrameMs = double(since.nsecsElapsed()) / 1e6;
    if (afterMs == kUntilStill)
        turnUntilStill();
    else
        turnUntil([] { return false; }, 0, afterMs);
    opening.pauseMs = pause.stop();
    return opening;
}

// The reference of the list benchmarks, the same work done the plain Qt way: a QListView over a
// QStringListModel of `count` rows, Qt's own view that draws only the rows in view, made and shown
// over `host`, then `afterMs` as watchOpening() takes it.
inline Opening listViewOpening(QWidget *host, int count, int afterMs = 100)
{
    QListView *view = nullptr;
    const Opening opening = watchOpening(
        [&] {
            QStringList rows;
            rows.reserve(count);
            for (int i = 0; i < count; ++i)
                rows.append(QStringLiteral("Élément n° %1").arg(i));
            view = new QListView(host);
            view->setUniformItemSizes(true);
            view->setModel(new QStringListModel(std::move(rows), view));
            view->setGeometry(host->rect());
            view->show();
        },
        [&] { return view != nullptr; }, host->window(), afterMs);
    delete view;
    QCoreApplication::processEvents();
    return opening;
}

} // namespace vp::bench
