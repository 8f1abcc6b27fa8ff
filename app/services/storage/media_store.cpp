#include "services/storage/media_store.h"

#include "platform/file_failure.h"
#include "platform/worker_job.h"
#include "services/storage/chunked_copy.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vp {

namespace {

// The helpers below run on a worker thread: they return an error text instead of throwing, and
// the coroutine raises it on the caller's side.

QString writeFailure(const QString &targetPath, int systemError)
{
    return cannotWriteFile(targetPath, systemFailureReason(systemError));
}

// How a file written into the folder reaches the disk, handed to the worker that writes it.
struct Durable
{
    std::shared_ptr<const FileFlush> flush;
    // Flushed once the file has its name, outermost first: the media folder, after the folders
    // that gained the names of those made for this file (see foldersToFlushFor).
    QStringList folders;
};

// The folders, once the file at `targetPath` took its name. A name that may not survive a power
// loss is not given to the caller: the file goes.
QString flushFoldersOf(const QString &targetPath, const Durable &durable)
{
    for (const QString &folder : durable.folders) {
        if (const int error = durable.flush->flushFolder(folder)) {
            QFile::remove(targetPath);
            return writeFailure(targetPath, error);
        }
    }
    return {};
}

QString copyFile(const QString &sourcePath, const QString &targetPath, const Durable &durable)
{
    const QString source = QFileInfo(sourcePath).canonicalFilePath();
    if (!source.isEmpty() && source == QFileInfo(targetPath).canonicalFilePath()) {
        return {};
    }
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly)) {
        return cannotReadFile(sourcePath, systemFailureReason(lastSystemError()));
    }
    const ChunkedCopy copy = ChunkedCopy::toFile(in, targetPath, *durable.flush);
    if (copy.status == ChunkedCopy::Status::WriteFailed) {
        return writeFailure(targetPath, copy.systemError);
    }
    if (!copy.ok()) return cannotReadFile(sourcePath, systemFailureReason(copy.systemError));
    return flushFoldersOf(targetPath, durable);
}

QString writeBytes(const QByteArray &bytes, const QString &targetPath, const Durable &durable)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    const ChunkedCopy copy = ChunkedCopy::toFile(in, targetPath, *durable.flush);
    if (!copy.ok()) return writeFailure(targetPath, copy.systemError);
    return flushFoldersOf(targetPath, durable);
}

// Read before the folder is made for a new file.
Durable durableIn(const QString &folder, std::shared_ptr<const FileFlush> flush)
{
    return Durable{std::move(flush), foldersToFlushFor(folder)};
}

} // namespace

QString MediaStore::folderPath() const
{
    QString documents = QDir::fromNativeSeparators(m_documents.path());
    if (!documents.endsWith(QLatin1Char('/'))) documents += QLatin1Char('/');
    return documents + QStringLiteral("vitrel_media");
}

QString MediaStore::newPath(const QString &extension, const QString &baseName) const
{
    return newPathIn(folderPath(), extension, baseName);
}

QString MediaStore::newPathIn(const QString &folder, const QString &extension,
                              const QString &baseName)
{
    if (!QDir().mkpath(folder)) {
        throw MediaStoreError(QStringLiteral("Impossible de créer le dossier des médias « %1 ».")
                                  .arg(QDir::toNativeSeparators(folder)));
    }
    return folder + QLatin1Char('/') + baseName + extension;
}

QString MediaStore::freeBaseName(const std::function<QString()> &candidate,
                                 const QString &extension,
                                 const std::function<bool(const QString &)> &reserved) const
{
    const QString folder = folderPath() + QLatin1Char('/');
    for (;;) {
        const QString base = candidate();
        const QString name = base + extension;
        if (!reserved(name) && !QFileInfo::exists(folder + name)) return base;
    }
}

void MediaStore::dropCopy(const QString &path) const
{
    if (path.isEmpty()) return;
    const QFileInfo file(path);
    if (QDir::cleanPath(file.absolutePath()) !=
        QDir::cleanPath(QFileInfo(folderPath()).absoluteFilePath()))
        return;
    QFile::remove(path);
}

bool MediaStore::hasFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString MediaStore::extensionOf(const QString &path)
{
    const QString normalized = QDir::fromNativeSeparators(path);
    const QString name = normalized.mid(normalized.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1) return {};
    return name.mid(dot).toLower();
}

QCoro::Task<QString> MediaStore::persist(QString sourcePath, QString baseName) const
{
    // Everything that needs `this` happens before the wait.
    Durable durable = durableIn(folderPath(), m_flush);
    const QString target = newPath(extensionOf(sourcePath), baseName);
    WorkerJob<QString> copying = onWorker(copyFile, sourcePath, target, std::move(durable));
    const QString error = co_await copying;
    if (!error.isEmpty()) throw MediaStoreError(error);
    co_return target;
}

QCoro::Task<QString> MediaStore::persistBytes(QByteArray bytes, QString baseName) const
{
    Durable durable = durableIn(folderPath(), m_flush);
    const QString target = newPath(QStringLiteral(".jpg"), baseName);
    WorkerJob<QString> writing = onWorker(writeBytes, std::move(bytes), target, std::move(durable));
    const QString error = co_await writing;
    if (!error.isEmpty()) throw MediaStoreError(error);
    co_return target;
}

} // namespace vp
