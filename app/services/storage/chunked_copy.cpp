#include "services/storage/chunked_copy.h"

#include "platform/file_failure.h"
#include "platform/file_flush.h"

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace vp {

namespace {

#ifdef Q_OS_LINUX
// Errors that say only that the kernel cannot copy between these two files (another file
// system, a special file, an old kernel): the bytes then go through the buffer.
bool kernelCannotCopy(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == EBADF;
}

bool targetsFault(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EROFS;
}
#endif

// Between two files, the kernel copies without the bytes coming up to the program (and shares
// the blocks where the file system can). Returns false when it cannot copy them at all, having
// copied nothing; `result` holds what it did otherwise. The devices' positions follow.
bool kernelCopy(QIODevice &from, QIODevice &to, qint64 count, ChunkedCopy &result)
{
#ifdef Q_OS_LINUX
    auto *in = qobject_cast<QFileDevice *>(&from);
    auto *out = qobject_cast<QFileDevice *>(&to);
    if (!in || !out || in->handle() < 0 || out->handle() < 0 || in->isSequential() ||
        out->isSequential())
        return false;
    // Bytes written before through the device's buffer go first.
    if (!out->flush()) return false;
    off64_t inAt = in->pos();
    off64_t outAt = out->pos();
    constexpr qint64 kStep = 1LL << 30;
    while (count < 0 || result.copied < count) {
        const qint64 wanted = count < 0 ? kStep : std::min(count - result.copied, kStep);
        const ssize_t copied =
            ::copy_file_range(in->handle(), &inAt, out->handle(), &outAt, size_t(wanted), 0);
        if (copied < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            if (result.copied == 0 && kernelCannotCopy(error)) return false;
            result.systemError = error;
            result.status = targetsFault(error) ? ChunkedCopy::Status::WriteFailed
                                                : ChunkedCopy::Status::ReadFailed;
            break;
        }
        if (copied == 0) {
            if (count >= 0) result.status = ChunkedCopy::Status::SourceEnded;
            break;
        }
        result.copied += copied;
    }
    in->seek(inAt);
    out->seek(outAt);
    return true;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    Q_UNUSED(count);
    Q_UNUSED(result);
    return false;
#endif
}

} // namespace

ChunkedCopy ChunkedCopy::run(QIODevice &from, QIODevice &to, qint64 count)
{
    ChunkedCopy result;
    if (kernelCopy(from, to, count, result)) return result;
    // A small file gets a small buffer: an import may unpack thousands of them.
    QByteArray buffer(count < 0 ? chunkSize : std::clamp<qint64>(count, 1, chunkSize),
                      Qt::Uninitialized);
    while (count < 0 || result.copied < count) {
        const qint64 wanted =
            count < 0 ? buffer.size() : std::min<qint64>(count - result.copied, buffer.size());
        const qint64 read = from.read(buffer.data(), wanted);
        if (read < 0) {
            result.systemError = lastSystemError();
            result.status = Status::ReadFailed;
            return result;
        }
        if (read == 0) {
            if (count >= 0) result.status = Status::SourceEnded;
            return result;
        }
        if (to.write(buffer.constData(), read) != read) {
            result.systemError = lastSystemError();
            result.status = Status::WriteFailed;
            return result;
        }
        result.copied += read;
    }
    return result;
}

ChunkedCopy ChunkedCopy::toFile(QIODevice &from, const QString &targetPath, const FileFlush &flush,
                                qint64 count)
{
    ChunkedCopy result;
    QSaveFile out(targetPath);
    clearSystemError();
    if (!out.open(QIODevice::WriteOnly)) {
        result.status = Status::WriteFailed;
        result.systemError = lastSystemError();
        return result;
    }
    result = run(from, out, count);
    if (!result.ok()) {
        out.cancelWriting();
        return result;
    }
    // The commit flushes on some systems, but says nothing of it: the name must never come first.
    if (const int error = flush.flushFile(out)) {
        out.cancelWriting();
        result.status = Status::WriteFailed;
        result.systemError = error;
        return result;
    }
    clearSystemError();
    if (!out.commit()) {
        result.status = Status::WriteFailed;
        result.systemError = lastSystemError();
    }
    return result;
}

} // namespace vp
