#pragma once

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

namespace vp::bench {

// The longest the event loop went without turning while it ran: the largest gap between two
// ticks of a 5 ms timer, in milliseconds. A window that pauses longer than about 100 ms is felt
// as frozen.
class LoopPause
{
  public:
    LoopPause()
    {
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(5);
        QObject::connect(&m_beat, &QTimer::timeout, &m_beat, [this] { tick(); });
    }

    void start()
    {
        m_longest = 0;
        m_since.start();
        m_beat.start();
    }

    double stop()
    {
        tick();
        m_beat.stop();
        return m_longest;
    }

  private:
    void tick()
    {
        m_longest = std::max(m_longest, double(m_since.nsecsElapsed()) / 1e6);
        m_since.restart();
    }

    QTimer m_beat;
    QElapsedTimer m_since;
    double m_longest = 0;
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

// Turns the event loop until the screen is still: nothing drawn, laid out, shown or hidden for
// `quietMs`, or `limitMs` passed. False when it was never still.
inline bool turnUntilStill(int quietMs = 250, int limitMs = 60000)
{
    // Sees every event the application sends, and notes the last that changed the screen.
    class Watch : public QObject
    {
      public:
        Watch() { m_sinceChange.start(); }
        qint64 quietFor() const { return m_sinceChange.elapsed(); }

      protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            switch (event->type()) {
            case QEvent::Paint:
            case QEvent::UpdateRequest:
            case QEvent::LayoutRequest:
            case QEvent::Show:
            case QEvent::Hide:
                m_sinceChange.restart();
                break;
            default:
                break;
            }
            return false;
        }

      private:
        QElapsedTimer m_sinceChange;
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
    double pauseMs = 1e300;
    double firstFrameMs = 1e300;

    // Each figure the least of this run's and `other`'s: the runs least disturbed by the machine.
    void keepBest(const Opening &other)
    {
        pauseMs = std::min(pauseMs, other.pauseMs);
        firstFrameMs = std::min(firstFrameMs, other.firstFrameMs);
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
