#pragma once

#include "platform/preferences.h"
#include "platform/sqlite_preferences.h"

#include <QDateTime>

#include <memory>

namespace vp {

// The preferences database as the program holds it for a whole run: the SQLite store at `path`,
// or, when that cannot be opened, a stand-in whose every call fails with the reason, so each
// screen reports it the way it reports any store failure and nothing is written anywhere else.
// A damaged database can be set aside and a new one started in its place without the services
// that refer to this object noticing.
class PreferencesFile final : public Preferences
{
  public:
    explicit PreferencesFile(QString path);

    QString filePath() const override { return m_path; }

    // The failure met while opening the database; none when it is open.
    std::optional<PreferencesError> openFailure() const override { return m_openFailure; }
    bool isReadOnly() const override { return m_database && m_database->isReadOnly(); }
    // See SqlitePreferences::checkIntegrity; none when the database is not open.
    std::optional<PreferencesError> checkIntegrity() override;

    // Closes the database, moves its files aside (SqlitePreferences::setAsideFile) and opens a
    // new one at the same path. Returns where the old database went. Fails with a
    // PreferencesError; the old database is then opened again when it was open.
    QString moveFileAside(const QDateTime &when) override;

    std::optional<QString> getString(const QString &key) override;
    std::optional<QByteArray> getUtf8(const QString &key) override;
    void setString(const QString &key, const QString &value) override;
    std::optional<QStringList> getStringList(const QString &key) override;
    void setStringList(const QString &key, const QStringList &value) override;
    void remove(const QString &key) override;
    bool update(const QString &key, const Change &change) override;
    // See SqlitePreferences; none when the database is not open.
    std::shared_ptr<const WorkerOpener> openerForWorker() const override;

  private:
    void open();
    SqlitePreferences &database();

    QString m_path;
    std::unique_ptr<SqlitePreferences> m_database;
    std::optional<PreferencesError> m_openFailure;
};

} // namespace vp
