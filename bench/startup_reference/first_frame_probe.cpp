// Loaded into a program with LD_PRELOAD by the start-up benchmark, so that the real program runs
// unchanged: once the first window the program shows has painted its first frame, prints
// "ready <proportional set size> <private pages>", in kB. Then it watches the event loop for
// VP_PROBE_WATCH_MS milliseconds (none when unset) with a timer due every millisecond, prints
// "free <first answer> <longest pause> <peak>", in milliseconds after the first frame and kB, and
// quits the program: the first answer is when the window could first have answered a click, the
// longest pause the longest the window could not answer one, the peak the most memory the
// program held resident since it started (what it read at start included).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

// Kilobytes of a line of /proc/self/smaps_rollup: "Pss:", the proportional set size (the shared
// libraries' pages count for their share only), or "Private_Dirty:" and "Private_Clean:", the
// pages no other process has (the figure that does not move with what else runs).
long procKb(const QString &file, const char *field)
{
    QFile rollup(file);
    if (!rollup.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

long rollupKb(const char *field)
{
    return procKb(QStringLiteral("/proc/self/smaps_rollup"), field);
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

class FirstFrame : public QObject
{
  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window()->isVisible()) {
            m_seen = true;
            m_sinceFrame.start();
            // The rest of the frame is painted in the same pass; report once it is done. The
            // program's own work queued after its first frame comes after this.
            QTimer::singleShot(0, qApp, [this] {
                std::printf("ready %ld %ld\n", rollupKb("Pss:"),
                            rollupKb("Private_Dirty:") + rollupKb("Private_Clean:"));
                std::fflush(stdout);
                watchLoop();
            });
        }
        return false;
    }

  private:
    void watchLoop()
    {
        const int watchMs = qEnvironmentVariableIntValue("VP_PROBE_WATCH_MS");
        if (watchMs <= 0) {
            QCoreApplication::quit();
            return;
        }
        auto *tick = new QTimer(this);
        tick->setTimerType(Qt::PreciseTimer);
        tick->setInterval(1);
        m_lastTick = msSince(m_sinceFrame);
        connect(tick, &QTimer::timeout, this, [this, tick, watchMs] {
            const double now = msSince(m_sinceFrame);
            if (m_firstAnswer < 0) m_firstAnswer = now;
            m_longestPause = std::max(m_longestPause, now - m_lastTick);
            m_lastTick = now;
            if (now < watchMs) return;
            tick->stop();
            std::printf("free %.2f %.2f %ld\n", m_firstAnswer, m_longestPause,
                        procKb(QStringLiteral("/proc/self/status"), "VmHWM:"));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        tick->start();
    }

    bool m_seen = false;
    QElapsedTimer m_sinceFrame;
    double m_lastTick = 0;
    double m_firstAnswer = -1;
    double m_longestPause = 0;
};

void watchFirstFrame()
{
    qApp->installEventFilter(new FirstFrame);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstFrame)
