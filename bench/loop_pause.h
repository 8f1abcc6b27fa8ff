#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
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

} // namespace vp::bench
