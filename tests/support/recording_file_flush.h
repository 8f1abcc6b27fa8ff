#pragma once

#include "platform/file_flush.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <cerrno>
#include <functional>

namespace vp::test {

// A FileFlush that hands the files' buffers to the system, as the real one does first, and keeps
// no more: it notes each call in order, "file <path>" or "folder <path>", with the test's own
// notes between them (note("store")), from any thread. `answer`, when set, is asked at each
// event, on the thread and at the moment of the call, what the call gives: 0 or a system code.
class RecordingFileFlush final : public FileFlush
{
  public:
    std::function<int(const QString &event)> answer;

    int flushFile(QFileDevice &file) const override
    {
        if (!file.flush()) return EIO;
        return noted(QStringLiteral("file ") + QFileInfo(file.fileName()).absoluteFilePath());
    }
    int flushFolder(const QString &path) const override
    {
        return noted(QStringLiteral("folder ") + QFileInfo(path).absoluteFilePath());
    }

    void note(const QString &event) { noted(event); }
    QStringList events() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_events;
    }

  private:
    int noted(const QString &event) const
    {
        const QMutexLocker locker(&m_mutex);
        m_events.append(event);
        return answer ? answer(event) : 0;
    }

    mutable QMutex m_mutex;
    mutable QStringList m_events;
};

} // namespace vp::test
