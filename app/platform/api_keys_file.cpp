/*
 * Loads the API keys from the settings file when constructed, creating the file with the default
 * values when it does not exist. Every failure is reported as a French message in m_failure
 * instead of an exception, and m_keys then keeps its default values.
 */
#include "platform/api_keys_file.h"

#include "platform/owner_only_file.h"

#include "utils/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vp {

namespace {

// The limit is 1 MiB: a larger file is reported as unreadable rather than read into memory.
constexpr qint64 kMaxFileSize = 1 << 20;

QString unreadable(const QString &path, const QString &why)
{
    return QStringLiteral("Le fichier de réglages %1 est illisible (%2) : les services en ligne "
                          "restent sans clé jusqu'à sa correction.")
        .arg(QDir::toNativeSeparators(path), why);
}

} // namespace

ApiKeysFile::ApiKeysFile(const QString &path)
{
    QFile file(path);
    if (!file.exists()) {
        // The folder is made first so that QSaveFile can create the file. Its commit renames the
        // finished file into place, so a creation that fails leaves no partial file under the
        // name.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) ||
            !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            m_failure = unreadable(path, QStringLiteral("création impossible"));
            return;
        }
        out.write(m_keys.fileText());
        if (!out.commit()) m_failure = unreadable(path, QStringLiteral("création impossible"));
        return;
    }

    // The file holds keys: whoever else could read it loses that right.
    keepToOwner(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) {
        m_failure = unreadable(path, QStringLiteral("lecture impossible"));
        return;
    }
    try {
        m_keys = ApiKeys::fromFileText(file.readAll());
    } catch (const UserError &error) {
        m_failure = unreadable(path, error.message());
    }
}

} // namespace vp
