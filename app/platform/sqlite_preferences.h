#pragma once

#include "platform/preferences.h"

struct sqlite3;

namespace vp {

// The preferences store on disk: one SQLite database, one row per key. Every write is a committed
// transaction flushed to disk before it returns (WAL journal, full synchronous commits), so a
// crash or a power cut leaves either the old value or the new one, never a mix. Two running
// copies of the program may share the file: a writer waits for the other (busy time-out) instead
// of failing. The file is readable by its owner only, since stored items carry service keys.
//
// An instance is used from the thread that made it.
class SqlitePreferences final : public Preferences
{
  public:
    // Opens the database at `path`, creating it and its folder when missing. Fails with a
    // PreferencesError when the folder or the file cannot be made or the file is not a database.
    explicit SqlitePreferences(const QString &path, int busyTimeoutMs = 10000);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences &) = delete;
    SqlitePreferences &operator=(const SqlitePreferences &) = delete;

    // <AppDataLocation>/preferences.sqlite
    static QString defaultPath();

    std::optional<QString> getString(const QString &key) override;
    void setString(const QString &key, const QString &value) override;
    std::optional<QStringList> getStringList(const QString &key) override;
    void setStringList(const QString &key, const QStringList &value) override;
    void remove(const QString &key) override;
    bool update(const QString &key, const Change &change) override;

  private:
    enum class Kind { Text = 0, List = 1 };
    struct Row
    {
        Kind kind;
        QString value;
    };

    std::optional<Row> read(const QString &key);
    void write(const QString &key, Kind kind, const QString &value);
    void exec(const char *sql);
    [[noreturn]] void fail(int code) const;

    sqlite3 *m_db = nullptr;
};

} // namespace vp
