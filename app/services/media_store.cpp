/*
 * Copies a file, or writes given bytes, into a "vitrel_media" folder under the documents
 * directory. persist and persistBytes first build the target path, creating the folder and
 * throwing MediaStoreError if that fails. They then run copyFile or writeBytes on a worker thread
 * and await it. Each helper returns an empty text on success or a French error text, which the
 * coroutine raises as MediaStoreError. Writes go through QSaveFile, so the target is replaced only
 * when the write commits.
 */
#include "services/media_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace vp {

namespace {

constexpr qint64 copyChunkSize = 1024 * 1024;

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Impossible d'écrire le fichier « %1 » : %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// The helpers below run on a worker thread: they return an error text instead of throwing, and
// the coroutine raises it on the caller's side.

QString copyFile(const QString &sourcePath, const QString &targetPath)
{
    // canonicalFilePath is empty for a path that does not exist, so the isEmpty test keeps two
    // missing paths from matching. Copying a file onto itself succeeds without touching it.
    const QString source = QFileInfo(sourcePath).canonicalFilePath();
    if (!source.isEmpty() && source == QFileInfo(targetPath).canonicalFilePath()) {
        return {};
    }
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly)) {
        return QStringLiteral("Impossible de lire le fichier « %1 » : %2")
            .arg(QDir::toNativeSeparators(sourcePath), in.errorString());
    }
    QSaveFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly)) return cannotWrite(targetPath, out.errorString());
    // One 1 MiB buffer is reused for every read. Qt::Uninitialized skips zero-filling it.
    QByteArray chunk(copyChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(chunk.data(), chunk.size());
        if (read < 0) {
            // cancelWriting drops the temporary file, so an existing target keeps its old content.
            out.cancelWriting();
            return QStringLiteral("Impossible de lire le fichier « %1 » : %2")
                .arg(QDir::toNativeSeparators(sourcePath), in.errorString());
        }
        if (read == 0) break;
        if (out.write(chunk.constData(), read) != read) {
            const QString reason = out.errorString();
            out.cancelWriting();
            return cannotWrite(targetPath, reason);
        }
    }
    // Until commit succeeds, the target is untouched.
    if (!out.commit()) return cannotWrite(targetPath, out.errorString());
    return {};
}

QString writeBytes(const QByteArray &bytes, const QString &targetPath)
{
    QSaveFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly)) return cannotWrite(targetPath, out.errorString());
    if (out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return cannotWrite(targetPath, reason);
    }
    if (!out.commit()) return cannotWrite(targetPath, out.errorString());
    return {};
}

} // namespace

QString MediaStore::folderPath() const
{
    QString documents = QDir::fromNativeSeparators(m_documents.path());
    // Without the slash, "C:/Docs" would give "C:/Docsvitrel_media".
    if (!documents.endsWith(QLatin1Char('/'))) documents += QLatin1Char('/');
    return documents + QStringLiteral("vitrel_media");
}

QString MediaStore::ensureFolder() const
{
    const QString folder = folderPath();
    if (!QDir().mkpath(folder)) {
        throw MediaStoreError(QStringLiteral("Impossible de créer le dossier des médias « %1 ».")
                                  .arg(QDir::toNativeSeparators(folder)));
    }
    return folder;
}

QString MediaStore::newPath(const QString &extension, const QString &baseName) const
{
    // ensureFolder runs on every call, so a missing folder is recreated before each copy.
    return ensureFolder() + QLatin1Char('/') + baseName + extension;
}

QString MediaStore::extensionOf(const QString &path)
{
    const QString normalized = QDir::fromNativeSeparators(path);
    const QString name = normalized.mid(normalized.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.JPG" gives ".jpg", while "photo." and "archive" give empty. Only the last path segment is
    // searched, so dots in folder names are ignored.
    if (dot < 0 || dot == name.size() - 1) return {};
    return name.mid(dot).toLower();
}

QCoro::Task<QString> MediaStore::persist(QString sourcePath, QString baseName) const
{
    // Everything that needs `this` happens before the wait.
    const QString target = newPath(extensionOf(sourcePath), baseName);
    // copyFile and its arguments run on the global thread pool, so no part of this object is
    // touched during the wait.
    const QString error = co_await QtConcurrent::run(copyFile, sourcePath, target);
    if (!error.isEmpty()) throw MediaStoreError(error);
    co_return target;
}

QCoro::Task<QString> MediaStore::persistBytes(QByteArray bytes, QString baseName) const
{
    // Bytes are always saved under the ".jpg" extension, whatever they hold.
    const QString target = newPath(QStringLiteral(".jpg"), baseName);
    const QString error = co_await QtConcurrent::run(writeBytes, bytes, target);
    if (!error.isEmpty()) throw MediaStoreError(error);
    co_return target;
}

} // namespace vp
