#include "platform/sqlite_preferences.h"

#include "platform/file_failure.h"
#include "platform/owner_only_file.h"
#include "utils/json_fields.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <type_traits>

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
    QByteArray columnUtf8(int column) const
    {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QByteArray(data, sqlite3_column_bytes(m_statement, column));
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

// SQLite's code said in French, with what the start can do about it.
struct Failure
{
    QString reason;
    PreferencesError::Problem problem = PreferencesError::Problem::Other;
};

Failure describe(int code, int systemError)
{
    using Problem = PreferencesError::Problem;
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return {QStringLiteral("le fichier n'est pas une base de données"), Problem::Damaged};
    case SQLITE_CORRUPT:
        return {QStringLiteral("la base de données est endommagée"), Problem::Damaged};
    case SQLITE_READONLY:
        return {QStringLiteral("le fichier ou son dossier est en lecture seule"),
                Problem::ReadOnly};
    case SQLITE_FULL:
        return {QStringLiteral("le disque est plein")};
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return {QStringLiteral("permission refusée")};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {QStringLiteral("la base est occupée par une autre copie du programme")};
    case SQLITE_NOMEM:
        return {QStringLiteral("mémoire insuffisante")};
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        if (systemError != 0) return {frenchSystemError(systemError)};
        return {(code & 0xff) == SQLITE_CANTOPEN
                    ? QStringLiteral("le fichier ne peut pas être ouvert")
                    : QStringLiteral("erreur de lecture ou d'écriture du disque")};
    default:
        return {QStringLiteral("erreur inattendue")};
    }
}

PreferencesError readOnlyError(const QString &path)
{
    return PreferencesError(
        QStringLiteral("Le fichier des préférences « %1 » ou son dossier est en lecture seule : "
                       "rien ne peut y être enregistré.")
            .arg(QDir::toNativeSeparators(path)),
        PreferencesError::Problem::ReadOnly);
}

QByteArray sqliteFileName(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8(); // SQLite's Windows layer takes UTF-8 names
#else
    return QFile::encodeName(path);
#endif
}

const QString journalSuffixes[] = {QStringLiteral("-wal"), QStringLiteral("-shm")};

} // namespace

PreferencesError SqlitePreferences::errorFor(int code, int systemError)
{
    const Failure failure = describe(code, systemError);
    const QString codes = systemError != 0 ? QStringLiteral("erreur SQLite %1, erreur système %2")
                                                 .arg(code & 0xff)
                                                 .arg(systemError)
                                           : QStringLiteral("erreur SQLite %1").arg(code & 0xff);
    return PreferencesError(
        QStringLiteral("Impossible de lire ou d'enregistrer les préférences : %1 (%2).")
            .arg(failure.reason, codes),
        failure.problem);
}

// SQLite waits on another connection's lock (busy time-out) only where it can do so safely; some
// steps outside a transaction answer "busy" at once instead. Such a step is tried again, a few
// milliseconds apart, within the same time limit.
void SqlitePreferences::execWaiting(const char *sql)
{
    // Counted in pauses rather than timed: the wait is at least as long as the busy time limit.
    constexpr int kPauseMs = 2;
    for (int waitedMs = 0;; waitedMs += kPauseMs) {
        const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) return;
        if ((code & 0xff) != SQLITE_BUSY || waitedMs >= m_busyTimeoutMs) fail(code);
        QThread::msleep(kPauseMs);
    }
}

// One write: the write lock is taken first (waiting for another copy of the program to let it
// go), so that nothing comes between what `body` reads and what it writes, and everything
// `body` wrote is committed together or not at all.
template <typename Body> auto SqlitePreferences::inWriteTransaction(Body body)
{
    execWaiting("BEGIN IMMEDIATE");
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            exec("COMMIT");
        } else {
            auto result = body();
            exec("COMMIT");
            return result;
        }
    } catch (...) {
        // Fails harmlessly when COMMIT itself already ended the transaction.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

SqlitePreferences::SqlitePreferences(const QString &path, int busyTimeoutMs) : m_path(path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) {
        const int systemError = lastSystemError();
        throw PreferencesError(
            QStringLiteral("Impossible de créer le dossier des préférences « %1 » : %2.")
                .arg(QDir::toNativeSeparators(folder), systemFailureReason(systemError)));
    }
    const bool exists = info.exists();
    m_readOnly = !QFileInfo(folder).isWritable() || (exists && !info.isWritable());
    if (!m_readOnly && exists) m_readOnly = !journalsWritable();
    if (!exists) {
        if (m_readOnly) throw readOnlyError(path);
        // Made here, owner-only, before SQLite sees it: SQLite gives its journal files the
        // permissions of the database file. NewOnly: a file that appeared meanwhile is not ours
        // to change.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
            !QFileInfo::exists(path)) {
            throw PreferencesError(
                QStringLiteral("Impossible de créer le fichier des préférences « %1 » : %2.")
                    .arg(QDir::toNativeSeparators(path), systemFailureReason(lastSystemError())));
        }
    }
    try {
        open(busyTimeoutMs);
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        removeJournalsMadeReadOnly();
        throw;
    }
}

SqlitePreferences::SqlitePreferences(const QString &path, int busyTimeoutMs, SetUpAlready setUp)
    : m_path(path), m_readOnly(setUp.readOnly), m_busyTimeoutMs(busyTimeoutMs)
{
    const QByteArray fileName = sqliteFileName(m_path);
    const int flags =
        (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    const int code = sqlite3_open_v2(fileName.constData(), &m_db, flags, nullptr);
    if (code != SQLITE_OK) {
        const int systemError = m_db ? sqlite3_system_errno(m_db) : 0;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw errorFor(code, systemError);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // Not kept in the file: each connection commits as surely as the first.
    try {
        exec("PRAGMA synchronous=FULL");
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

namespace {

// Opens the database at `path`, set up already, with the same time-out as the first connection,
// and for reading only when the first connection is.
class SqliteOpener final : public Preferences::WorkerOpener
{
  public:
    SqliteOpener(QString path, int busyTimeoutMs, bool readOnly)
        : m_path(std::move(path)), m_busyTimeoutMs(busyTimeoutMs), m_readOnly(readOnly)
    {}

    std::unique_ptr<Preferences> open() const override
    {
        return std::make_unique<SqlitePreferences>(m_path, m_busyTimeoutMs,
                                                   SqlitePreferences::SetUpAlready{m_readOnly});
    }

  private:
    const QString m_path;
    const int m_busyTimeoutMs;
    const bool m_readOnly;
};

} // namespace

std::shared_ptr<const Preferences::WorkerOpener> SqlitePreferences::openerForWorker() const
{
    return std::make_shared<const SqliteOpener>(m_path, m_busyTimeoutMs, m_readOnly);
}

void SqlitePreferences::open(int busyTimeoutMs)
{
    const QByteArray fileName = sqliteFileName(m_path);
    if (m_readOnly) {
        for (const QString &suffix : journalSuffixes) {
            if (!QFileInfo::exists(m_path + suffix)) m_journalsMadeHere.append(m_path + suffix);
        }
    }
    const int flags =
        (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    const int code = sqlite3_open_v2(fileName.constData(), &m_db, flags, nullptr);
    if (code != SQLITE_OK) fail(code);
    sqlite3_extended_result_codes(m_db, 1);
    m_busyTimeoutMs = busyTimeoutMs;
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // Reading the schema is what tells a database from any other file; nothing is changed
    // before that, the file's permissions included.
    try {
        execWaiting("SELECT count(*) FROM sqlite_schema");
        if (sqlite3_db_readonly(m_db, "main") == 1) m_readOnly = true;
        // Read what can be read; every write then fails and says why.
        if (m_readOnly) exec("SELECT count(*) FROM preferences");
    } catch (const PreferencesError &error) {
        if (m_readOnly && error.problem() != PreferencesError::Problem::Damaged) {
            throw readOnlyError(m_path);
        }
        throw;
    }
    if (m_readOnly) return;
    keepToOwner();
    // Switching a new file to the write-ahead log fails at once, without waiting, while another
    // copy of the program holds its lock (making the same switch, or its first table).
    execWaiting("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    inWriteTransaction([this] {
        exec("CREATE TABLE IF NOT EXISTS preferences ("
             "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value TEXT NOT NULL)");
    });
}

// Only group and others lose their rights: a file its owner made read-only stays so.
void SqlitePreferences::keepToOwner() const
{
    for (const QString &suffix : {QString(), journalSuffixes[0], journalSuffixes[1]})
        vp::keepToOwner(m_path + suffix);
}

// A read-only run leaves journal files made with the rights the database had then (SQLite copies
// them), and they stay when the owner makes the database writable again: the owner gets the right
// to write them back, else every write would fail on them. They are not removed instead: another
// running copy of the program may be using them. False when a journal file stays closed to its
// owner (it belongs to someone else): the store is then read-only and says so.
bool SqlitePreferences::journalsWritable() const
{
    for (const QString &suffix : journalSuffixes) {
        const QString file = m_path + suffix;
        if (!QFileInfo::exists(file)) continue;
        const auto rights = QFile::permissions(file);
        if (rights & QFileDevice::WriteOwner) continue;
        if (!QFile::setPermissions(file, rights | QFileDevice::WriteOwner)) return false;
    }
    return true;
}

SqlitePreferences::~SqlitePreferences()
{
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    removeJournalsMadeReadOnly();
}

// A read-only open of a database in WAL mode makes its journal files, with the database's
// rights of the moment (read-only): left behind, they would outlive the read-only state. Only
// the ones this run made go, and a write-ahead log only while empty: a read-only run writes
// nothing into it, so a log with pages in it is someone else's.
void SqlitePreferences::removeJournalsMadeReadOnly()
{
    for (const QString &file : std::as_const(m_journalsMadeHere)) {
        const QFileInfo info(file);
        if (!info.exists()) continue;
        if (file.endsWith(journalSuffixes[0]) && info.size() > 0) continue;
        QFile::remove(file);
    }
    m_journalsMadeHere.clear();
}

QString SqlitePreferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/preferences.sqlite");
}

void SqlitePreferences::fail(int code) const
{
    const int systemError = m_db ? sqlite3_system_errno(m_db) : 0;
    throw errorFor(code, systemError);
}

std::optional<PreferencesError> SqlitePreferences::checkIntegrity()
{
    Statement statement(m_db, "PRAGMA quick_check(1)");
    int code = statement.prepareCode();
    if (code == SQLITE_OK) code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW) {
        if (statement.columnUtf8(0) == "ok") return std::nullopt;
        return errorFor(SQLITE_CORRUPT, 0);
    }
    if (code == SQLITE_DONE) return std::nullopt;
    return errorFor(code, sqlite3_system_errno(m_db));
}

QString SqlitePreferences::setAsideFile(const QString &path, const QDateTime &when)
{
    const QFileInfo info(path);
    const QString stem =
        info.dir().filePath(info.completeBaseName() + QStringLiteral("-mise-de-cote-") +
                            when.toString(QStringLiteral("yyyy-MM-dd-HH'h'mm'm'ss")));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString target = stem + suffix;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + journalSuffixes[0]) ||
                    QFileInfo::exists(target + journalSuffixes[1]);
         ++n) {
        target = stem + QStringLiteral("-%1").arg(n) + suffix;
    }
    // The journal files go first and under the new name: SQLite reads them with the database
    // they belong to, and a database moved without its journal would lose committed writes.
    QStringList moved;
    const auto undo = [&] {
        for (const QString &suffixMoved : std::as_const(moved))
            QFile::rename(target + suffixMoved, path + suffixMoved);
    };
    for (const QString &journal : {journalSuffixes[0], journalSuffixes[1], QString()}) {
        if (!QFileInfo::exists(path + journal)) continue;
        if (!QFile::rename(path + journal, target + journal)) {
            const int systemError = lastSystemError();
            undo();
            throw PreferencesError(
                QStringLiteral("Impossible de mettre de côté le fichier des préférences « %1 » : "
                               "%2.")
                    .arg(QDir::toNativeSeparators(path + journal),
                         systemFailureReason(systemError)));
        }
        moved.append(journal);
    }
    return target;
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
    return Row{kind, statement.columnUtf8(1)};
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
    const auto row = read(key);
    if (!row || row->kind != Kind::Text) return std::nullopt;
    return QString::fromUtf8(row->value);
}

std::optional<QByteArray> SqlitePreferences::getUtf8(const QString &key)
{
    auto row = read(key);
    if (!row || row->kind != Kind::Text) return std::nullopt;
    return std::move(row->value);
}

void SqlitePreferences::setString(const QString &key, const QString &value)
{
    inWriteTransaction([&] { write(key, Kind::Text, value); });
}

std::optional<QStringList> SqlitePreferences::getStringList(const QString &key)
{
    const auto row = read(key);
    if (!row || row->kind != Kind::List) return std::nullopt;
    const auto parsed = json::parse(row->value);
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
    const QString text = listToText(value);
    inWriteTransaction([&] { write(key, Kind::List, text); });
}

void SqlitePreferences::remove(const QString &key)
{
    inWriteTransaction([&] {
        Statement statement(m_db, "DELETE FROM preferences WHERE key = ?1");
        if (statement.prepareCode() != SQLITE_OK) fail(statement.prepareCode());
        int code = statement.bindText(1, key);
        if (code == SQLITE_OK) code = sqlite3_step(statement.get());
        if (code != SQLITE_DONE) fail(code);
    });
}

bool SqlitePreferences::update(const QString &key, const Change &change)
{
    // The write lock is taken before the read, so no other connection can write between our
    // read and our write.
    return inWriteTransaction([&] {
        const auto row = read(key);
        if (row && row->kind != Kind::Text) {
            throw PreferencesError(
                QStringLiteral("La préférence « %1 » ne contient pas un texte.").arg(key));
        }
        const auto next =
            change(row ? std::optional<QString>(QString::fromUtf8(row->value)) : std::nullopt);
        if (next) write(key, Kind::Text, *next);
        return next.has_value();
    });
}

} // namespace vp
