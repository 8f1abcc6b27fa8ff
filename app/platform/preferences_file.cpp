/*
 * Holds one SqlitePreferences that may be missing. The constructor tries to open it and keeps the
 * PreferencesError when that fails. Every read and write goes through database(), which rethrows
 * that kept error while nothing is open. moveFileAside closes, renames and reopens, so the same
 * object goes on serving.
 */
#include "platform/preferences_file.h"

namespace vp {

PreferencesFile::PreferencesFile(QString path) : m_path(std::move(path))
{
    open();
}

void PreferencesFile::open()
{
    // Both are cleared first, so a failure from an earlier attempt does not outlive a successful
    // reopen.
    m_database.reset();
    m_openFailure.reset();
    try {
        m_database = std::make_unique<SqlitePreferences>(m_path);
    } catch (const PreferencesError &error) {
        m_openFailure = error;
    }
}

SqlitePreferences &PreferencesFile::database()
{
    // After a PreferencesError in open(), m_openFailure is set whenever m_database is null. A copy
    // is thrown, so later calls fail the same way.
    if (!m_database) throw *m_openFailure;
    return *m_database;
}

std::optional<PreferencesError> PreferencesFile::checkIntegrity()
{
    if (!m_database) return std::nullopt;
    return m_database->checkIntegrity();
}

QString PreferencesFile::moveFileAside(const QDateTime &when)
{
    // Closed before the files move, so no connection of this object still holds them.
    m_database.reset();
    try {
        const QString target = SqlitePreferences::setAsideFile(m_path, when);
        open();
        return target;
    } catch (const PreferencesError &) {
        // setAsideFile puts back what it moved before throwing, so this reopens the old database
        // at its path.
        open();
        throw;
    }
}

std::optional<QString> PreferencesFile::getString(const QString &key)
{
    return database().getString(key);
}

std::optional<QByteArray> PreferencesFile::getUtf8(const QString &key)
{
    return database().getUtf8(key);
}

void PreferencesFile::setString(const QString &key, const QString &value)
{
    database().setString(key, value);
}

std::optional<QStringList> PreferencesFile::getStringList(const QString &key)
{
    return database().getStringList(key);
}

void PreferencesFile::setStringList(const QString &key, const QStringList &value)
{
    database().setStringList(key, value);
}

void PreferencesFile::remove(const QString &key)
{
    database().remove(key);
}

bool PreferencesFile::update(const QString &key, const Change &change)
{
    return database().update(key, change);
}

std::shared_ptr<const Preferences::WorkerOpener> PreferencesFile::openerForWorker() const
{
    return m_database ? m_database->openerForWorker() : nullptr;
}

} // namespace vp
