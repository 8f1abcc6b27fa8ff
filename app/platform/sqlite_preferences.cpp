#include "platform/sqlite_preferences.h"

#include "utils/json_fields.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vp {

namespace {

// Finalizes the statement whatever way the caller leaves.
class Statement
{
  public:
    Statement(sqlite3 *db, const char *sql)
    {
        m_code = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    int prepareCode() const { return m_code; }
    sqlite3_stmt *get() const { return m_statement; }

    int bindText(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        return sqlite3_bind_text64(m_statement, index, utf8.constData(),
                                   static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    QString columnText(int column) const
    {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
    }

  private:
    sqlite3_stmt *m_statement = nullptr;
    int m_code = SQLITE_OK;
};

QString listToText(const QStringList &list)
{
    Json array = Json::array();
    for (const QString &entry : list) {
        array.push_back(json::text(entry));
    }
    return QString::fromStdString(array.dump());
}

} // namespace

SqlitePreferences::SqlitePreferences(const QString &path, int busyTimeoutMs)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        throw PreferencesError(
            QStringLiteral("Impossible de créer le dossier des préférences « %1 ».")
                .arg(QDir::toNativeSeparators(info.absolutePath())));
    }
    // The file is made here, owner-only, before SQLite sees it: SQLite gives its journal files
    // the permissions of the database file.
    {
        QFile file(path);
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (!file.open(QIODevice::ReadWrite, ownerOnly) || !file.setPermissions(ownerOnly)) {
            throw PreferencesError(
                QStringLiteral("Impossible d'ouvrir le fichier des préférences « %1 » : %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString()));
        }
    }
#ifdef Q_OS_WIN
    const QByteArray fileName = path.toUtf8(); // SQLite's Windows layer takes UTF-8 names
#else
    const QByteArray fileName = QFile::encodeName(path);
#endif
    const int code = sqlite3_open_v2(fileName.constData(), &m_db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    try {
        if (code != SQLITE_OK) fail(code);
        sqlite3_busy_timeout(m_db, busyTimeoutMs);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        exec("CREATE TABLE IF NOT EXISTS preferences ("
             "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value TEXT NOT NULL)");
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

SqlitePreferences::~SqlitePreferences()
{
    sqlite3_close_v2(m_db);
}

QString SqlitePreferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/preferences.sqlite");
}

void SqlitePreferences::fail(int code) const
{
    const char *detail = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    throw PreferencesError(
        QStringLiteral(
            "Impossible de lire ou d'enregistrer les préférences (erreur SQLite %1 : %2).")
            .arg(code)
            .arg(QString::fromUtf8(detail)));
}

void SqlitePreferences::exec(const char *sql)
{
    const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) fail(code);
}

std::optional<SqlitePreferences::Row> SqlitePreferences::read(const QString &key)
{
    Statement statement(m_db, "SELECT kind, value FROM preferences WHERE key = ?1");
    if (statement.prepareCode() != SQLITE_OK) fail(statement.prepareCode());
    if (const int code = statement.bindText(1, key); code != SQLITE_OK) fail(code);
    const int code = sqlite3_step(statement.get());
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) fail(code);
    const auto kind = sqlite3_column_int(statement.get(), 0) == static_cast<int>(Kind::List)
                          ? Kind::List
                          : Kind::Text;
    return Row{kind, statement.columnText(1)};
}

void SqlitePreferences::write(const QString &key, Kind kind, const QString &value)
{
    Statement statement(m_db, "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, "
                              "value = excluded.value");
    if (statement.prepareCode() != SQLITE_OK) fail(statement.prepareCode());
    int code = statement.bindText(1, key);
    if (code == SQLITE_OK) code = sqlite3_bind_int(statement.get(), 2, static_cast<int>(kind));
    if (code == SQLITE_OK) code = statement.bindText(3, value);
    if (code == SQLITE_OK) code = sqlite3_step(statement.get());
    if (code != SQLITE_DONE) fail(code);
}

std::optional<QString> SqlitePreferences::getString(const QString &key)
{
    auto row = read(key);
    if (!row || row->kind != Kind::Text) return std::nullopt;
    return std::move(row->value);
}

void SqlitePreferences::setString(const QString &key, const QString &value)
{
    write(key, Kind::Text, value);
}

std::optional<QStringList> SqlitePreferences::getStringList(const QString &key)
{
    const auto row = read(key);
    if (!row || row->kind != Kind::List) return std::nullopt;
    const auto parsed = json::parse(row->value.toUtf8());
    if (!parsed || !parsed->is_array()) {
        throw PreferencesError(
            QStringLiteral("La liste enregistrée sous « %1 » est illisible.").arg(key));
    }
    QStringList list;
    for (const Json &entry : *parsed) {
        if (!entry.is_string()) {
            throw PreferencesError(
                QStringLiteral("La liste enregistrée sous « %1 » est illisible.").arg(key));
        }
        list.append(json::toQString(entry.get<std::string>()));
    }
    return list;
}

void SqlitePreferences::setStringList(const QString &key, const QStringList &value)
{
    write(key, Kind::List, listToText(value));
}

void SqlitePreferences::remove(const QString &key)
{
    Statement statement(m_db, "DELETE FROM preferences WHERE key = ?1");
    if (statement.prepareCode() != SQLITE_OK) fail(statement.prepareCode());
    int code = statement.bindText(1, key);
    if (code == SQLITE_OK) code = sqlite3_step(statement.get());
    if (code != SQLITE_DONE) fail(code);
}

bool SqlitePreferences::update(const QString &key, const Change &change)
{
    // IMMEDIATE takes the write lock before the read, so no other connection can write between
    // our read and our write; a second writer waits on the busy time-out.
    exec("BEGIN IMMEDIATE");
    try {
        const auto row = read(key);
        if (row && row->kind != Kind::Text) {
            throw PreferencesError(
                QStringLiteral("La préférence « %1 » ne contient pas un texte.").arg(key));
        }
        const auto next = change(row ? std::optional<QString>(row->value) : std::nullopt);
        if (next) write(key, Kind::Text, *next);
        exec("COMMIT");
        return next.has_value();
    } catch (...) {
        // Fails harmlessly when COMMIT itself already ended the transaction.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace vp
