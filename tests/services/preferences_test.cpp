#include "platform/sqlite_preferences.h"

#include "support/bound_by_permissions.h"
#include "support/file_contents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace vp {
namespace {

class SqlitePreferencesTest : public ::testing::Test
{
  protected:
    QTemporaryDir dir;
    // A folder that does not exist yet, as on a first start.
    QString path() const { return dir.filePath(QStringLiteral("data/sub/preferences.sqlite")); }
};

TEST_F(SqlitePreferencesTest, ValuesSurviveReopeningAndKeepTheirKind)
{
    const QString text = QStringLiteral("[{\"name\":\"Écran d'accueil « hall »\"}]");
    const QStringList list{QStringLiteral("un"), QString(), QStringLiteral("trois \"3\"")};
    {
        SqlitePreferences preferences(path());
        EXPECT_EQ(preferences.getString(QStringLiteral("a")), std::nullopt);
        preferences.setString(QStringLiteral("a"), text);
        preferences.setStringList(QStringLiteral("b"), list);
        preferences.setString(QStringLiteral("gone"), QStringLiteral("x"));
        preferences.remove(QStringLiteral("gone"));
        preferences.remove(QStringLiteral("never stored"));
    }
    SqlitePreferences preferences(path());
    EXPECT_EQ(preferences.getString(QStringLiteral("a")), text);
    EXPECT_EQ(preferences.getStringList(QStringLiteral("b")), list);
    EXPECT_EQ(preferences.getString(QStringLiteral("gone")), std::nullopt);
    // Asking for the other kind gives nothing rather than a misread value.
    EXPECT_EQ(preferences.getStringList(QStringLiteral("a")), std::nullopt);
    EXPECT_EQ(preferences.getString(QStringLiteral("b")), std::nullopt);
    EXPECT_THROW(
        preferences.update(QStringLiteral("b"), [](auto &) { return QStringLiteral("x"); }),
        PreferencesError);
    EXPECT_EQ(preferences.getStringList(QStringLiteral("b")), list);
}

#ifdef Q_OS_UNIX
TEST_F(SqlitePreferencesTest, DatabaseFilesAreReadableByTheOwnerOnly)
{
    SqlitePreferences preferences(path());
    preferences.setString(QStringLiteral("k"), QStringLiteral("secret-free dummy"));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const QString &file : {path(), path() + QStringLiteral("-wal")}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::exists(file));
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther;
        EXPECT_EQ(QFile::permissions(file) & (ownerOnly | others), ownerOnly);
    }
}

// A database left readable by all (by an older copy, or a restore) is ours once it opened as one.
TEST_F(SqlitePreferencesTest, AnOpenedDatabaseLosesTheRightsOfOthers)
{
    SqlitePreferences(path()).setString(QStringLiteral("k"), QStringLiteral("v"));
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path(), readable));
    SqlitePreferences preferences(path());
    EXPECT_EQ(QFile::permissions(path()) & (readable | QFileDevice::WriteOther),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(preferences.getString(QStringLiteral("k")), QStringLiteral("v"));
}
#endif

TEST_F(SqlitePreferencesTest, UpdateWritesWhatTheChangeReturnsAndNothingOnNoneOrFailure)
{
    SqlitePreferences preferences(path());
    const QString key = QStringLiteral("k");
    std::optional<QString> seen = QStringLiteral("not called");
    EXPECT_TRUE(preferences.update(key, [&](const auto &current) {
        seen = current;
        return std::optional(QStringLiteral("1"));
    }));
    EXPECT_EQ(seen, std::nullopt);
    EXPECT_FALSE(preferences.update(key, [&](const auto &current) {
        seen = current;
        return std::optional<QString>();
    }));
    EXPECT_EQ(seen, QStringLiteral("1"));
    EXPECT_THROW(preferences.update(key,
                                    [](const auto &) -> std::optional<QString> {
                                        throw std::runtime_error("refused");
                                    }),
                 std::runtime_error);
    EXPECT_EQ(preferences.getString(key), QStringLiteral("1"));
    // The failed change released its transaction: later writes go through.
    preferences.update(key, [](const auto &current) { return *current + QStringLiteral("2"); });
    EXPECT_EQ(preferences.getString(key), QStringLiteral("12"));
}

// Two copies of the program changing the same key at the same moment: each change is applied to
// the value the other left, none is lost.
TEST_F(SqlitePreferencesTest, UpdatesFromTwoConnectionsNeverOverwriteEachOther)
{
    const QString key = QStringLiteral("counter");
    SqlitePreferences(path()).setString(key, QString());
    constexpr int perWriter = 60;
    std::atomic<int> failures = 0;
    auto writer = [&](QChar mark) {
        try {
            SqlitePreferences preferences(path());
            for (int i = 0; i < perWriter; ++i) {
                preferences.update(key, [&](const auto &current) { return *current + mark; });
            }
        } catch (const PreferencesError &) {
            ++failures;
        }
    };
    std::thread first(writer, QLatin1Char('a'));
    std::thread second(writer, QLatin1Char('b'));
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    const QString value = SqlitePreferences(path()).getString(key).value();
    EXPECT_EQ(value.count(QLatin1Char('a')), perWriter);
    EXPECT_EQ(value.count(QLatin1Char('b')), perWriter);
}

// Another running copy of the program, in the middle of a save: it holds the store's write lock,
// on a file it may just have made, until it lets go.
class CopySaving
{
  public:
    explicit CopySaving(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr);
        // As the store's own: its commit waits for this copy's reads too.
        sqlite3_busy_timeout(m_db, 10000);
        m_locked = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~CopySaving()
    {
        if (m_release.joinable()) m_release.join();
        sqlite3_close(m_db);
    }
    bool locked() const { return m_locked; }
    // Its save takes that long from now, on a thread of its own.
    void finishAfter(std::chrono::milliseconds saving)
    {
        m_release = std::thread([this, saving] {
            std::this_thread::sleep_for(saving);
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        });
    }

  private:
    sqlite3 *m_db = nullptr;
    bool m_locked = false;
    std::thread m_release;
};

// Whatever this copy does while the other saves waits for it, well inside the time limit,
// instead of failing at once: setting up a new file (switching it to the write-ahead log
// answers "busy" without waiting) and every kind of write.
TEST_F(SqlitePreferencesTest, EveryStepWaitsForAnotherCopysSave)
{
    const QString key = QStringLiteral("k");
    const struct
    {
        const char *step;
        bool newFile;
        std::function<void(SqlitePreferences &)> write;
    } cases[] = {
        {"set-up of a new file", true,
         [&](SqlitePreferences &store) { store.setString(key, QStringLiteral("v")); }},
        {"text", false,
         [&](SqlitePreferences &store) { store.setString(key, QStringLiteral("v")); }},
        {"list", false,
         [&](SqlitePreferences &store) { store.setStringList(key, {QStringLiteral("v")}); }},
        {"removal", false, [&](SqlitePreferences &store) { store.remove(key); }},
        {"change", false,
         [&](SqlitePreferences &store) {
             store.update(key, [](const auto &) { return QStringLiteral("v"); });
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        const QString file =
            dir.filePath(QStringLiteral("%1/preferences.sqlite").arg(QString::fromUtf8(c.step)));
        std::optional<SqlitePreferences> store;
        if (!c.newFile) store.emplace(file);
        CopySaving other(file);
        ASSERT_TRUE(other.locked());
        other.finishAfter(std::chrono::milliseconds(150));
        try {
            if (!store) store.emplace(file);
            c.write(*store);
        } catch (const PreferencesError &error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
}

// The wait has its limit: a save that never ends fails this copy's set-up, in French.
TEST_F(SqlitePreferencesTest, AnotherCopysEndlessSaveFailsTheSetUpAfterTheTimeLimit)
{
    CopySaving other(path());
    ASSERT_TRUE(other.locked());
    try {
        SqlitePreferences store(path(), 100);
        ADD_FAILURE() << "the set-up did not wait for the lock";
    } catch (const PreferencesError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral(
            "la base est occupée par une autre copie du programme (erreur SQLite 5")))
            << error.what();
    }
}

// A file named like the store but that is not a database is not ours: it keeps its bytes and
// its permissions, and the failure says in French what it is.
TEST_F(SqlitePreferencesTest, AFileThatIsNotADatabaseIsReportedAndLeftAlone)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    const QByteArray content("ceci n'est pas une base de données, mais il faut la garder intacte");
    test::writeFile(path(), content);
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path(), readable));
    try {
        SqlitePreferences preferences(path());
        FAIL() << "opened a file that is not a database";
    } catch (const PreferencesError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Impossible de lire ou d'enregistrer les "
                                                  "préférences : le fichier n'est pas une base "
                                                  "de données (erreur SQLite 26)."));
        EXPECT_EQ(error.problem(), PreferencesError::Problem::Damaged);
    }
    EXPECT_EQ(test::readAll(path()), content);
    EXPECT_EQ(QFile::permissions(path()) & (readable | QFileDevice::WriteOther), readable);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-wal")));
}

// The common failures are said in French, SQLite's code (and the system's) in parentheses;
// SQLite's own English never shows.
TEST(SqlitePreferencesErrors, AreSaidInFrenchWithTheirCode)
{
    using Problem = PreferencesError::Problem;
    const struct
    {
        int code;
        int systemError;
        const char *reason;
        Problem problem;
    } cases[] = {
        {SQLITE_NOTADB, 0, "le fichier n'est pas une base de données (erreur SQLite 26)",
         Problem::Damaged},
        {SQLITE_CORRUPT, 0, "la base de données est endommagée (erreur SQLite 11)",
         Problem::Damaged},
        {SQLITE_READONLY_DBMOVED, 0,
         "le fichier ou son dossier est en lecture seule (erreur SQLite 8)", Problem::ReadOnly},
        {SQLITE_FULL, 0, "le disque est plein (erreur SQLite 13)", Problem::Other},
        {SQLITE_IOERR_WRITE, ENOSPC, "disque plein (erreur SQLite 10, erreur système 28)",
         Problem::Other},
        {SQLITE_CANTOPEN, EACCES, "permission refusée (erreur SQLite 14, erreur système 13)",
         Problem::Other},
        {SQLITE_CANTOPEN, 0, "le fichier ne peut pas être ouvert (erreur SQLite 14)",
         Problem::Other},
        {SQLITE_BUSY, 0, "la base est occupée par une autre copie du programme (erreur SQLite 5)",
         Problem::Other},
        {SQLITE_MISMATCH, 0, "erreur inattendue (erreur SQLite 20)", Problem::Other},
    };
    for (const auto &c : cases) {
        const PreferencesError error = SqlitePreferences::errorFor(c.code, c.systemError);
        EXPECT_EQ(error.message(),
                  QStringLiteral("Impossible de lire ou d'enregistrer les préférences : %1.")
                      .arg(QString::fromUtf8(c.reason)));
        EXPECT_EQ(error.problem(), c.problem) << c.reason;
    }
}

// Pages zeroed inside a database whose first page is sound: it opens, and the check of the start
// finds the damage.
TEST_F(SqlitePreferencesTest, TheIntegrityCheckFindsZeroedPages)
{
    {
        SqlitePreferences preferences(path());
        for (int i = 0; i < 400; ++i) {
            preferences.setString(QStringLiteral("clé %1").arg(i), QString(200, QLatin1Char('x')));
        }
        EXPECT_EQ(preferences.checkIntegrity(), std::nullopt);
    }
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 8 * 4096);
        file.seek(4 * 4096);
        file.write(QByteArray(2 * 4096, '\0'));
    }
    SqlitePreferences preferences(path());
    const auto damage = preferences.checkIntegrity();
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->problem(), PreferencesError::Problem::Damaged);
    EXPECT_TRUE(damage->message().contains(QStringLiteral("endommagée"))) << damage->what();
}

// Nothing is deleted or rewritten: the files take a new name beside the old one, journals with
// them, and a new database can be made at the old path.
TEST_F(SqlitePreferencesTest, SettingAsideRenamesTheDatabaseAndItsJournals)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    test::writeFile(path(), "base");
    test::writeFile(path() + QStringLiteral("-wal"), "journal");
    const QDateTime when(QDate(2025, 3, 7), QTime(15, 5, 9));
    const QString folder = QFileInfo(path()).absolutePath();
    const QString expected =
        folder + QStringLiteral("/preferences-mise-de-cote-2025-03-07-15h05m09.sqlite");
    EXPECT_EQ(SqlitePreferences::setAsideFile(path(), when), expected);
    EXPECT_EQ(test::readAll(expected), "base");
    EXPECT_EQ(test::readAll(expected + QStringLiteral("-wal")), "journal");
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-wal")));

    // The same second again does not replace the first.
    test::writeFile(path(), "autre base");
    const QString second = SqlitePreferences::setAsideFile(path(), when);
    EXPECT_EQ(second,
              folder + QStringLiteral("/preferences-mise-de-cote-2025-03-07-15h05m09-2.sqlite"));
    EXPECT_EQ(test::readAll(second), "autre base");
    EXPECT_EQ(test::readAll(expected), "base");
}

#ifdef Q_OS_UNIX
// A read-only run leaves journal files with the database's rights of then (SQLite copies them);
// once the owner makes the database writable again, the next start gives the journals the
// owner's write right back, so the saves do not all fail on them.
TEST_F(SqlitePreferencesTest, JournalsLeftByAReadOnlyRunAreWritableAgain)
{
    {
        SqlitePreferences preferences(path());
        preferences.setString(QStringLiteral("k"), QStringLiteral("v"));
    }
    for (const char *suffix : {"-wal", "-shm"}) {
        QFile journal(path() + QLatin1String(suffix));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.close();
        ASSERT_TRUE(journal.setPermissions(QFileDevice::ReadOwner));
    }
    SqlitePreferences preferences(path());
    EXPECT_FALSE(preferences.isReadOnly());
    for (const char *suffix : {"-wal", "-shm"}) {
        EXPECT_TRUE(QFile::permissions(path() + QLatin1String(suffix)) & QFileDevice::WriteOwner)
            << suffix;
    }
    preferences.setString(QStringLiteral("k"), QStringLiteral("w"));
    EXPECT_EQ(preferences.getString(QStringLiteral("k")), QStringLiteral("w"));
}

TEST_F(SqlitePreferencesTest, AReadOnlyStoreOpensForReadingAndSaysSoOnWrite)
{
    if (test::rerunBoundByPermissions()) return;
    {
        SqlitePreferences preferences(path());
        preferences.setString(QStringLiteral("k"), QStringLiteral("v"));
    }
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner));
    {
        SqlitePreferences preferences(path());
        EXPECT_TRUE(preferences.isReadOnly());
        const auto refusal = [](Preferences &store) -> QString {
            try {
                store.setString(QStringLiteral("k"), QStringLiteral("w"));
            } catch (const PreferencesError &error) {
                return error.message();
            }
            return QStringLiteral("wrote to a read-only store");
        };
        EXPECT_EQ(preferences.getString(QStringLiteral("k")), QStringLiteral("v"));
        const QString said = refusal(preferences);
        EXPECT_TRUE(said.contains(QStringLiteral("lecture seule"))) << said.toStdString();
        // A worker reads it through a connection of its own, for reading only: its writes
        // fail there as they do here, with the same sentence.
        const std::shared_ptr<const Preferences::WorkerOpener> opener =
            preferences.openerForWorker();
        ASSERT_TRUE(opener);
        std::thread([&] {
            const std::unique_ptr<Preferences> worker = opener->open();
            EXPECT_TRUE(worker->isReadOnly());
            EXPECT_EQ(worker->getString(QStringLiteral("k")), QStringLiteral("v"));
            EXPECT_EQ(refusal(*worker), said);
            EXPECT_THROW(worker->update(QStringLiteral("k"),
                                        [](const auto &) { return QStringLiteral("w"); }),
                         PreferencesError);
        }).join();
        EXPECT_EQ(preferences.getString(QStringLiteral("k")), QStringLiteral("v"));
        EXPECT_EQ(QFile::permissions(path()) & QFileDevice::WriteOwner, 0);
    }
    // The read-only run leaves no journal files with its read-only rights behind: once the
    // owner makes the database writable again, saving works at once.
    for (const char *suffix : {"-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(path() + QLatin1String(suffix))) << suffix;
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    SqlitePreferences preferences(path());
    EXPECT_FALSE(preferences.isReadOnly());
    preferences.setString(QStringLiteral("k"), QStringLiteral("w"));
    EXPECT_EQ(preferences.getString(QStringLiteral("k")), QStringLiteral("w"));
}

TEST_F(SqlitePreferencesTest, AReadOnlyFolderWithoutADatabaseIsSaidInFrench)
{
    if (test::rerunBoundByPermissions()) return;
    const QString folder = QFileInfo(path()).absolutePath();
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    try {
        SqlitePreferences preferences(path());
        ADD_FAILURE() << "opened a store in a read-only folder";
    } catch (const PreferencesError &error) {
        EXPECT_EQ(error.problem(), PreferencesError::Problem::ReadOnly);
        EXPECT_TRUE(error.message().contains(QStringLiteral("lecture seule"))) << error.what();
    }
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
#endif

} // namespace
} // namespace vp
