/*
 * Reads and clears the platform's last error code, and turns codes into French phrases for
 * messages about file failures. frenchReason maps the common codes of each platform.
 * frenchSystemError falls back to a general phrase, and systemFailureReason adds the numeric code
 * after it. cannotReadFile and cannotWriteFile place a reason after the path, written with the
 * system's separators.
 */
#include "platform/file_failure.h"

#include <QDir>

#include <cerrno>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace vp {

int lastSystemError()
{
#ifdef Q_OS_WIN
    return int(GetLastError());
#else
    return errno;
#endif
}

void clearSystemError()
{
#ifdef Q_OS_WIN
    SetLastError(0);
#else
    errno = 0;
#endif
}

namespace {

QString frenchReason(int code)
{
#ifdef Q_OS_WIN
    // Sharing and lock violations read as a refused permission; codes not listed here get the
    // general phrase from frenchSystemError.
    switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("permission refusée");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("disque plein");
    case ERROR_WRITE_PROTECT:
        return QStringLiteral("support en lecture seule");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("fichier ou dossier introuvable");
    default:
        return {};
    }
#else
    // Besides the common cases, this branch also names a folder given as a file and a disk
    // input/output error.
    switch (code) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permission refusée");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("disque plein");
    case EROFS:
        return QStringLiteral("support en lecture seule");
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case EIO:
        return QStringLiteral("erreur de lecture ou d'écriture du disque");
    default:
        return {};
    }
#endif
}

} // namespace

QString frenchSystemError(int code)
{
    // Code 0 means no error was recorded, so it is not looked up and gets the general phrase.
    const QString reason = code == 0 ? QString() : frenchReason(code);
    return reason.isEmpty() ? QStringLiteral("erreur du système de fichiers") : reason;
}

QString systemFailureReason(int code)
{
    // With 0 there is no code to show, so no parentheses are added. An unmapped code such as 5000
    // gives "erreur du système de fichiers (erreur système 5000)".
    if (code == 0) return frenchSystemError(code);
    return QStringLiteral("%1 (erreur système %2)").arg(frenchSystemError(code)).arg(code);
}

QString cannotReadFile(const QString &path, const QString &reason)
{
    return QStringLiteral("Impossible de lire le fichier « %1 » : %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString cannotWriteFile(const QString &path, const QString &reason)
{
    return QStringLiteral("Impossible d'écrire le fichier « %1 » : %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace vp
