#pragma once

// Shared by both sides of the start-up benchmark: the child prints "ready <resident kB>" once
// the first frame of its window is painted, then quits.

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace vp::bench {

inline long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Watches every paint of the application; install it on qApp before showing `window`.
class FirstFrameReporter : public QObject
{
  public:
    explicit FirstFrameReporter(QWidget *window) : m_window(window) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            m_seen = true;
            // The rest of the frame is painted in the same pass; report once it is done.
            QTimer::singleShot(0, qApp, [] {
                std::printf("ready %ld\n", residentKb());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }

  private:
    QWidget *m_window;
    bool m_seen = false;
};

} // namespace vp::bench
