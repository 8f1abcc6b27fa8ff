#pragma once

// Memory of the running benchmark, read from Linux's /proc.

#include <QByteArray>
#include <QFile>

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

// Starts a new peak: the high-water mark VmHWM becomes the current resident size.
inline void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

} // namespace vp::bench
