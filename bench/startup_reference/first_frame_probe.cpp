// Loaded into a program with LD_PRELOAD by the start-up benchmark, so that the real program runs
// unchanged: once the first window the program shows has painted its first frame, prints
// "ready <proportional set size> <private pages>", in kB, and quits the program.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Kilobytes of a line of /proc/self/smaps_rollup: "Pss:", the proportional set size (the shared
// libraries' pages count for their share only), or "Private_Dirty:" and "Private_Clean:", the
// pages no other process has (the figure that does not move with what else runs).
long rollupKb(const char *field)
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class FirstFrame : public QObject
{
  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window()->isVisible()) {
            m_seen = true;
            // The rest of the frame is painted in the same pass; report once it is done.
            QTimer::singleShot(0, qApp, [] {
                std::printf("ready %ld %ld\n", rollupKb("Pss:"),
                            rollupKb("Private_Dirty:") + rollupKb("Private_Clean:"));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

  private:
    bool m_seen = false;
};

void watchFirstFrame()
{
    qApp->installEventFilter(new FirstFrame);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstFrame)
