#pragma once

// Memory of the running benchmark, read from Linux's /proc, and time and memory of a reference
// program run beside it.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char **environ;

namespace vp::bench {

// Kilobytes of a "Vm…:" line of /proc/self/status ("VmRSS:", "VmHWM:"), or -1.
inline qint64 procStatusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Bytes the allocator has handed out and not had back: what the process holds, whatever part of
// it the system has paged in.
inline qint64 inUseBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Starts a new peak: the high-water mark VmHWM becomes the current resident size.
inline void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// How long a reference program took, and its own peak resident size.
struct ChildRun
{
    double seconds = 0;
    qint64 peakKiB = 0;
    bool ok = false;
};

// Runs `args` under /usr/bin/time, which reports the program's own peak. The peak that wait4
// gives for a child of this process is no good: a child started by posix_spawn (vfork) or fork
// starts from this process's peak, the benchmark's buffers included.
inline ChildRun runMeasured(std::vector<std::string> args)
{
    ChildRun run;
    QTemporaryFile report;
    if (!report.open()) return run;
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o",
                                      report.fileName().toStdString()};
    timed.insert(timed.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &arg : timed)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The last line: "Command exited with non-zero status" may come first.
    const QList<QByteArray> lines = report.readAll().trimmed().split('\n');
    run.peakKiB = lines.last().trimmed().toLongLong();
    return run;
}

} // namespace vp::bench
