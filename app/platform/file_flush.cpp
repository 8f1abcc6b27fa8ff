#include "platform/file_flush.h"

#include "platform/file_failure.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vp {

namespace {

// What a failed flush gives when the system says nothing, in the system's own codes.
#ifdef Q_OS_WIN
constexpr int kWriteFailed = int(ERROR_WRITE_FAULT);
constexpr int kNoHandle = int(ERROR_INVALID_HANDLE);
#else
constexpr int kWriteFailed = EIO;
constexpr int kNoHandle = EBADF;
#endif

#ifndef Q_OS_WIN
// Errors that say only that this file or folder cannot be flushed at all (a pipe, a file system
// without the call): nothing more can be done for it.
bool cannotBeFlushed(int error)
{
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// fdatasync where the system has it: the length of a file is kept with its bytes, and the dates
// that fsync would write as well are not worth a second write.
int syncDescriptor(int descriptor)
{
    for (;;) {
#if defined(Q_OS_LINUX)
        const int result = ::fdatasync(descriptor);
#else
        const int result = ::fsync(descriptor);
#endif
        if (result == 0) return 0;
        const int error = errno;
        if (error == EINTR) continue;
        return cannotBeFlushed(error) ? 0 : error;
    }
}
#endif

class SystemFileFlush final : public FileFlush
{
  public:
    int flushFile(QFileDevice &file) const override
    {
        clearSystemError();
        if (!file.flush()) {
            const int error = lastSystemError();
            return error != 0 ? error : kWriteFailed;
        }
        if (file.handle() < 0) return kNoHandle;
#ifdef Q_OS_WIN
        const auto handle = HANDLE(_get_osfhandle(file.handle()));
        if (handle == INVALID_HANDLE_VALUE) return kNoHandle;
        return FlushFileBuffers(handle) ? 0 : int(GetLastError());
#else
        return syncDescriptor(file.handle());
#endif
    }

    int flushFolder(const QString &path) const override
    {
#ifdef Q_OS_WIN
        Q_UNUSED(path);
        return 0;
#else
        const QByteArray native = QFile::encodeName(path);
        const int descriptor = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) return 0;
        const int error = syncDescriptor(descriptor);
        ::close(descriptor);
        return error;
#endif
    }
};

} // namespace

QStringList foldersToFlushFor(const QString &folder)
{
    QStringList folders{folder};
    for (QString made = folder; !QFileInfo::exists(made);) {
        const QString parent = QFileInfo(made).absolutePath();
        if (parent == made) break;
        folders.prepend(parent);
        made = parent;
    }
    return folders;
}

std::shared_ptr<const FileFlush> systemFileFlush()
{
    static const auto flush = std::make_shared<const SystemFileFlush>();
    return flush;
}

} // namespace vp
