#pragma once

#include "utils/user_error.h"

#include "platform/documents_folder.h"
#include "platform/file_flush.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace vp {

// A file of the media folder that could not be read, written or made. Its text is a French
// sentence for the user.
class MediaStoreError : public UserError
{
  public:
    using UserError::UserError;
};

// The "vitrel_media" folder under the user's documents folder, which holds every photo, video,
// logo and document that items refer to. Paths in it are built with "/" on every platform, since
// items store them as they are. Base names are the caller's choice; the one file deleted here is a
// copy the caller made and then found no use for.
//
// Every file written into the folder is on the disk, and so is its name, before the path is given
// back: the store, which keeps its writes through a power loss, refers to it next.
class MediaStore
{
  public:
    // Flushes the files it writes through `flush`.
    explicit MediaStore(const DocumentsFolder &documents,
                        std::shared_ptr<const FileFlush> flush = systemFileFlush())
        : m_documents(documents), m_flush(std::move(flush))
    {}

    // The folder's path; it may not exist yet.
    QString folderPath() const;
    // How the files written into the folder are made durable, for the workers that write them.
    const std::shared_ptr<const FileFlush> &fileFlush() const { return m_flush; }

    // Copies the file at `sourcePath` into the folder as `baseName` plus the source's extension
    // and returns the new path. The copy runs on a worker thread, goes to a temporary file first
    // and replaces an older file of that name only once complete and flushed, the folder then
    // flushed in turn; copying a file of the folder onto itself keeps it as it is. Fails with a
    // MediaStoreError.
    QCoro::Task<QString> persist(QString sourcePath, QString baseName) const;

    // Writes `bytes` into the folder as `baseName` + ".jpg", whatever they hold, the same way.
    QCoro::Task<QString> persistBytes(QByteArray bytes, QString baseName) const;

    // The path of `baseName` + `extension` (with its leading "." or empty) in the folder. Writes
    // nothing, but makes the folder when missing so the caller can write there.
    QString newPath(const QString &extension, const QString &baseName) const;
    // The same in the media folder at `folder` (its folderPath()), for a worker, which is handed
    // the folder's path and never the store.
    static QString newPathIn(const QString &folder, const QString &extension,
                             const QString &baseName);

    // A base name under which a file of `extension` (with its leading ".") replaces nothing:
    // the first one `candidate` gives whose file name is neither in the folder nor `reserved`
    // (a name the caller keeps for a file of its own). `candidate` must give new names in the end.
    QString freeBaseName(const std::function<QString()> &candidate, const QString &extension,
                         const std::function<bool(const QString &fileName)> &reserved) const;

    // Deletes a copy made by persist() that nothing came to use. A path outside the folder, or
    // a file already gone, is left as it is.
    void dropCopy(const QString &path) const;

    // Whether the file that an item refers to at `path` is on the disk (a file, not a folder);
    // never for an empty path. Items keep their paths when a file goes behind the program's back.
    static bool hasFile(const QString &path);

    // The extension of the file name at the end of `path`, from its last ".", lower-cased; empty
    // when the name has no "." or ends with one. A "." in a folder name never counts: an
    // extension taken from "/home/jean.dupont/photo" would make a misleading file name.
    static QString extensionOf(const QString &path);

  private:
    const DocumentsFolder &m_documents;
    std::shared_ptr<const FileFlush> m_flush;
};

} // namespace vp
