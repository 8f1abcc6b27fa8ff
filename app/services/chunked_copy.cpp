/*
 * Copies bytes from one device to another through a reused buffer, and reports how many went
 * across and why it stopped.
 */
#include "services/chunked_copy.h"

#include "platform/file_failure.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace vp {

ChunkedCopy ChunkedCopy::run(QIODevice &from, QIODevice &to, qint64 count)
{
    ChunkedCopy result;
    // A small file gets a small buffer: an import may unpack thousands of them.
    QByteArray buffer(count < 0 ? chunkSize : std::clamp<qint64>(count, 1, chunkSize),
                      Qt::Uninitialized);
    // A negative count copies until the source runs dry; otherwise the loop stops at exactly count
    // bytes.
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
            // With a negative count, running dry is the normal end and status keeps its default;
            // with a set count it is an early end.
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

} // namespace vp
