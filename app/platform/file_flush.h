#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QFileDevice;

namespace vp {

// Makes what was written durable: on the disk itself, not only handed to the system, so that a
// power loss cannot leave a name, or a durable record such as the store, pointing at bytes that
// never reached it. Whatever the store is about to refer to goes through it first: each file once
// its bytes are written and before it takes its name, then the folder whose names changed.
//
// Used from several worker threads at once and handed to them as a shared pointer: an
// implementation keeps no state, or guards it.
class FileFlush
{
  public:
    virtual ~FileFlush() = default;

    // Hands what `file` (open) still buffers to the system, then waits until its bytes and its
    // length are on the disk. Gives 0, or the system's code of the failure (as lastSystemError()
    // reads it). A file the system cannot flush (a special file) gives 0.
    virtual int flushFile(QFileDevice &file) const = 0;

    // Waits until the names made, renamed or removed in the folder at `path` are on the disk.
    // Gives 0, or the system's code of the failure. A folder that cannot be opened for it, or a
    // system that keeps names on its own (Windows), gives 0.
    virtual int flushFolder(const QString &path) const = 0;
};

// The folders to flush once a file is named in `folder`, read before `folder` is made when missing
// (as QDir::mkpath makes it, with its missing parents): the outermost folder that exists, which
// gains the name of the first one made, then each folder made, each holding the name of the next,
// down to `folder` itself, which holds the file's.
QStringList foldersToFlushFor(const QString &folder);

// The system's, which the media folder uses unless handed another.
std::shared_ptr<const FileFlush> systemFileFlush();

} // namespace vp
