#pragma once

#include "platform/preferences.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

struct sqlite3;

namespace vp {

// The preferences store on disk: one SQLite database, one row per key. Every write is a committed
// transaction flushed to disk before it returns (WAL journal, full synchronous commits), so a
// crash or a power cut leaves either the old value or the new one, never a mix. Two running
// copies of the program may share the file: a writer waits for the other (busy time-out) instead
// of failing. The database files are readable by their owner only, since stored items carry
// service keys; a file is made so, or has its group and others' rights taken away, only once it
// is known to be ours (made here, or opened as a database).
//
// Failures are said in French, the SQLite code in parentheses, never in SQLite's own words.
//
// An instance is used from the thread that made it.
class SqlitePreferences final : public Preferences
{
  public:
    // Opens the database at `path`, creating it and its folder when missing. Fails with a
    // PreferencesError when the folder or the file cannot be made (its problem is ReadOnly when
    // the file or the folder is read-only) or the file is not a database (Damaged). A read-only
    // database that can be read opens for reading: see isReadOnly().
    explicit SqlitePreferences(const QString &path, int busyTimeoutMs = 10000);
    // Another connection to a database that one of the above set up and still holds open:
    // nothing is made or changed, the file is only opened, for reading only when `readOnly`
    // (every write then fails as it does on the first connection of a read-only store).
    struct SetUpAlready
    {
        bool readOnly = false;
    };
    SqlitePreferences(const QString &path, int busyTimeoutMs, SetUpAlready);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences &) = delete;
    SqlitePreferences &operator=(const SqlitePreferences &) = delete;

    // <AppDataLocation>/preferences.sqlite
    static QString defaultPath();

    const QString &path() const { return m_path; }

    // The failure the store reports for an SQLite result code and the system's error code
    // behind it (0 when none).
    static PreferencesError errorFor(int sqliteCode, int systemError);

    // True when the file or its folder cannot be written: every write will fail.
    bool isReadOnly() const override { return m_readOnly; }

    // A quick check of the whole database (every page, not the indexes' content): the Damaged
    // failure when it is damaged inside, none when it is sound.
    std::optional<PreferencesError> checkIntegrity() override;

    // Renames the database at `path`, and its journal files, to a name beside it that says it
    // was set aside and when ("preferences-mise-de-cote-2025-03-07-15h05m09.sqlite"); nothing
    // is deleted or rewritten. No connection may be open on it. Returns the new path of the
    // database; fails with a PreferencesError, leaving the files where they were.
    static QString setAsideFile(const QString &path, const QDateTime &when);

    std::optional<QString> getString(const QString &key) override;
    std::optional<QByteArray> getUtf8(const QString &key) override;
    void setString(const QString &key, const QString &value) override;
    std::optional<QStringList> getStringList(const QString &key) override;
    void setStringList(const QString &key, const QStringList &value) override;
    void remove(const QString &key) override;
    bool update(const QString &key, const Change &change) override;
    // A connection to the same database (SetUpAlready), read-only when this store is.
    std::shared_ptr<const WorkerOpener> openerForWorker() const override;

  private:
    enum class Kind { Text = 0, List = 1 };
    struct Row
    {
        Kind kind;
        QByteArray value; // UTF-8
    };

    std::optional<Row> read(const QString &key);
    void write(const QString &key, Kind kind, const QString &value);
    void exec(const char *sql);
    void execWaiting(const char *sql);
    template <typename Body> auto inWriteTransaction(Body body);
    [[noreturn]] void fail(int code) const;
    void open(int busyTimeoutMs);
    void keepToOwner() const;
    bool journalsWritable() const;
    void removeJournalsMadeReadOnly();

    QString m_path;
    bool m_readOnly = false;
    // The journal files that were not there before a read-only open: SQLite makes them then.
    QStringList m_journalsMadeHere;
    sqlite3 *m_db = nullptr;
    int m_busyTimeoutMs = 10000;
};

} // namespace vp
