/*
 * Checks how file failures are put into French messages: common system error codes map to fixed
 * phrases with the code appended, the last system error is the failing call's own, and read and
 * write messages quote the path with native separators.
 */
#include "platform/file_failure.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

namespace vp {
namespace {

#ifdef Q_OS_UNIX
TEST(FileFailure, CommonSystemErrorsAreSaidInFrenchWithTheirCode)
{
    // EMLINK has no phrase of its own, so it gets the generic phrase with its code. Code 0 gets
    // the generic phrase with no code at all.
    const struct
    {
        int code;
        const char *text;
    } cases[] = {
        {EACCES, "permission refusée (erreur système 13)"},
        {EPERM, "permission refusée (erreur système 1)"},
        {ENOSPC, "disque plein (erreur système 28)"},
        {EROFS, "support en lecture seule (erreur système 30)"},
        {ENOENT, "fichier ou dossier introuvable (erreur système 2)"},
        {EISDIR, "c'est un dossier (erreur système 21)"},
        {EMLINK, "erreur du système de fichiers (erreur système 31)"},
        {0, "erreur du système de fichiers"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(systemFailureReason(c.code), QString::fromUtf8(c.text));
    }
}

// The code is the one of the failing call, read before anything replaces it.
TEST(FileFailure, TheLastSystemErrorIsTheFailingCallsOwn)
{
    QTemporaryDir dir;
    QFile missing(dir.filePath(QStringLiteral("absent/fichier")));
    // The parent folder "absent" does not exist, so the open fails with ENOENT.
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(lastSystemError(), ENOENT);
}
#endif

TEST(FileFailure, TheMessagesNameTheFileNatively)
{
    const QString path = QStringLiteral("/tmp/a/b.jpg");
    // The path is quoted with the platform's own separators.
    EXPECT_EQ(cannotWriteFile(path, QStringLiteral("disque plein")),
              QStringLiteral("Impossible d'écrire le fichier « %1 » : disque plein")
                  .arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(cannotReadFile(path, QStringLiteral("x")),
              QStringLiteral("Impossible de lire le fichier « %1 » : x")
                  .arg(QDir::toNativeSeparators(path)));
}

} // namespace
} // namespace vp
