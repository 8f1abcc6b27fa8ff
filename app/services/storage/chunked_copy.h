#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

namespace vp {

class FileFlush;

// How a copy of bytes from one device to another ended.
struct ChunkedCopy
{
    enum class Status {
        Done,
        ReadFailed,  // the source reported an error
        WriteFailed, // the target took fewer bytes than it was given
        SourceEnded, // the source ran out before `count` bytes came
    };

    // Media are never held whole in memory: at most this many bytes are read at a time (between
    // two files on Linux, the kernel copies them without reading them into the program).
    static constexpr qint64 chunkSize = 1024 * 1024;

    Status status = Status::Done;
    qint64 copied = 0;
    // The system's code for a failed read or write (see lastSystemError), 0 otherwise.
    int systemError = 0;

    bool ok() const { return status == Status::Done; }

    // Copies `count` bytes from the current position of `from` to `to`, or everything up to the
    // end of `from` when `count` is negative. Runs on any thread; throws nothing.
    static ChunkedCopy run(QIODevice &from, QIODevice &to, qint64 count = -1);

    // The same into the file at `targetPath`, which gets the bytes only once they are all there:
    // they go to a temporary file beside it (unnamed where the system allows it, else the
    // target's name followed by "." and six letters), which then takes the target's place once
    // its bytes are flushed through `flush`. A copy that fails, or a program killed during it,
    // leaves nothing under the target's name. Failing to open, write, flush or rename the file is
    // WriteFailed. The folder is not flushed: the caller does it once its names are all made.
    static ChunkedCopy toFile(QIODevice &from, const QString &targetPath, const FileFlush &flush,
                              qint64 count = -1);
};

} // namespace vp
