/*
 * Checks the SQLite-backed preferences store against a real file inside a fresh temporary folder.
 * Each test opens its own SqlitePreferences on the same path, sometimes several at once, to show
 * that values survive reopening and keep their kind. The tests also cover how update applies a
 * change function, and that concurrent updates from two connections both land. On Unix the
 * database and its -wal file must be owner-only, and a file that is not a database must raise
 * PreferencesError without being altered.
 */
#include "platform/sqlite_preferences.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace vp {
namespace {

class SqlitePreferencesTest : public ::testing::Test
{
  protected:
    // Created afresh for each test and removed with the fixture, so every test starts without a
    // database file.
    QTemporaryDir dir;
    // A folder that does not exist yet, as on a first start.
    QString path() const { return dir.filePath(QStringLiteral("data/sub/preferences.sqlite")); }
};

TEST_F(SqlitePreferencesTest, ValuesSurviveReopeningAndKeepTheirKind)
{
    // Quotes, brackets, accents and guillemets must come back byte for byte, not reinterpreted as
    // JSON or escaped.
    const QString text = QStringLiteral("[{\"name\":\"Écran d'accueil « hall »\"}]");
    // The empty middle entry and the embedded quotes check that list entries keep their boundaries
    // after a round trip.
    const QStringList list{QStringLiteral("un"), QString(), QStringLiteral("trois \"3\"")};
    {
        // The inner scope closes this connection before the reopen below, so the reads there must
        // come from the file.
        SqlitePreferences preferences(path());
        EXPECT_EQ(preferences.getString(QStringLiteral("a")), std::nullopt);
        preferences.setString(QStringLiteral("a"), text);
        preferences.setStringList(QStringLiteral("b"), list);
        preferences.setString(QStringLiteral("gone"), QStringLiteral("x"));
        preferences.remove(QStringLiteral("gone"));
        // Removing a key that was never stored must not throw.
        preferences.remove(QStringLiteral("never stored"));
    }
    SqlitePreferences preferences(path());
    EXPECT_EQ(preferences.getString(QStringLiteral("a")), text);
    EXPECT_EQ(preferences.getStringList(QStringLiteral("b")), list);
    EXPECT_EQ(preferences.getString(QStringLiteral("gone")), std::nullopt);
    // Asking for the other kind gives nothing rather than a misread value.
    EXPECT_EQ(preferences.getStringList(QStringLiteral("a")), std::nullopt);
    EXPECT_EQ(preferences.getString(QStringLiteral("b")), std::nullopt);
    // Updating a key that holds a list throws, and the next check shows that the list is left as
    // it was.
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
    // The -wal file exists once a write has happened, and it holds data too, so both files are
    // checked.
    for (const QString &file : {path(), path() + QStringLiteral("-wal")}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::exists(file));
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther;
        // Only the read and write bits of owner, group and other are compared; the result must be
        // exactly owner read and write.
        EXPECT_EQ(QFile::permissions(file) & (ownerOnly | others), ownerOnly);
    }
}
#endif

TEST_F(SqlitePreferencesTest, UpdateWritesWhatTheChangeReturnsAndNothingOnNoneOrFailure)
{
    SqlitePreferences preferences(path());
    const QString key = QStringLiteral("k");
    // The sentinel proves the change was called: on the missing key it must receive nullopt.
    std::optional<QString> seen = QStringLiteral("not called");
    EXPECT_TRUE(preferences.update(key, [&](const auto &current) {
        seen = current;
        return std::optional(QStringLiteral("1"));
    }));
    EXPECT_EQ(seen, std::nullopt);
    // A change that returns nullopt makes update return false and store nothing; the stored value
    // stays "1".
    EXPECT_FALSE(preferences.update(key, [&](const auto &current) {
        seen = current;
        return std::optional<QString>();
    }));
    EXPECT_EQ(seen, QStringLiteral("1"));
    // An exception thrown by the change reaches the caller as is, and the value is unchanged.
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
    // Seeded with an empty string so that each writer can dereference current without a missing
    // value.
    SqlitePreferences(path()).setString(key, QString());
    constexpr int perWriter = 60;
    // Atomic because both writer threads may increment it.
    std::atomic<int> failures = 0;
    auto writer = [&](QChar mark) {
        try {
            // Each thread opens its own connection, like a separate copy of the program.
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
    // With 60 writes per mark, a lost update would leave fewer than 60 of one letter in the final
    // value.
    EXPECT_EQ(value.count(QLatin1Char('a')), perWriter);
    EXPECT_EQ(value.count(QLatin1Char('b')), perWriter);
}

TEST_F(SqlitePreferencesTest, AFileThatIsNotADatabaseIsReportedAndLeftAlone)
{
    // The folder must exist before the junk file is written, because SqlitePreferences has not
    // created it yet.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    const QByteArray content("ceci n'est pas une base de données, mais il faut la garder intacte");
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    try {
        SqlitePreferences preferences(path());
        FAIL() << "opened a file that is not a database";
    } catch (const PreferencesError &error) {
        // The message is in French, and only its start is checked.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Impossible de lire")));
    }
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes on disk must be the ones written before the failed open.
    EXPECT_EQ(file.readAll(), content);
}

} // namespace
} // namespace vp
