/*
 * Checks StoreCheck::run, which reports one Problem with a French message for a preferences
 * database and its LocalStore. It also checks setAside, which acts on that problem and uses a
 * clock for file names. A sound store gives None. A file that is damaged, whole or inside, is
 * moved aside whole, and a new empty store starts. Unreadable lists are copied to a text file
 * beside the database and cleared. A read-only file is reported but still read, and a store in
 * memory can only report.
 */
#include "services/storage/store_check.h"

#include "config/api_keys.h"
#include "platform/preferences_file.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/bound_by_permissions.h"
#include "support/file_contents.h"
#include "support/fixed_clock.h"
#include "support/memory_preferences.h"
#include "support/stored_programmes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vp {
namespace {

using test::awaitTask;

// Every set-aside file name below carries this time, as written by the fixed clock.
const QDateTime when(QDate(2025, 3, 7), QTime(15, 5, 9));

class StoreCheckTest : public ::testing::Test
{
  protected:
    QTemporaryDir dir;
    ApiKeys keys;
    // Every run and setAside in a test reads this one clock, so the file names they produce are
    // known in advance.
    test::FixedClock clock{when};

    QString path() const { return dir.filePath(QStringLiteral("preferences.sqlite")); }
    QStringList folderEntries() const
    {
        return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(StoreCheckTest, ASoundStoreRaisesNothing)
{
    PreferencesFile preferences(path());
    LocalStore store(preferences, keys, clock);
    awaitTask(store.upsertDevice(Device{.id = QStringLiteral("a")}));
    const StoreCheck check = awaitTask(StoreCheck::run(preferences, store));
    EXPECT_EQ(check.problem, StoreCheck::Problem::None);
    EXPECT_FALSE(check.offersSetAside());
}

// A file that is not a database gets the offer; accepting it keeps the file beside, byte for
// byte, and the program goes on with a new, empty store.
TEST_F(StoreCheckTest, ADamagedDatabaseIsSetAsideWholeAndANewOneStarts)
{
    // 5000 bytes of one letter cannot hold a database header, so loading devices already fails
    // before the check runs.
    const QByteArray garbage(5000, 'z');
    test::writeFile(path(), garbage);
    PreferencesFile preferences(path());
    LocalStore store(preferences, keys, clock);
    EXPECT_THROW(awaitTask(store.loadDevices()), LocalStoreError);

    const StoreCheck check = awaitTask(StoreCheck::run(preferences, store));
    ASSERT_EQ(check.problem, StoreCheck::Problem::Damaged);
    EXPECT_TRUE(check.offersSetAside());
    EXPECT_TRUE(check.message.contains(QStringLiteral("n'est pas une base de données")));
    EXPECT_TRUE(check.message.contains(QStringLiteral("Rien n'est effacé")));

    const QString moved =
        dir.filePath(QStringLiteral("preferences-mise-de-cote-2025-03-07-15h05m09.sqlite"));
    // The outcome is text for the user naming the moved file with the platform's separators, hence
    // toNativeSeparators in the comparison.
    const QString outcome = check.setAside(preferences, store, clock);
    EXPECT_TRUE(outcome.contains(QDir::toNativeSeparators(moved))) << outcome.toStdString();
    EXPECT_EQ(test::readAll(moved), garbage);

    // The same store keeps working without being reopened: it starts empty, takes a device and
    // then checks as sound.
    EXPECT_TRUE(awaitTask(store.loadDevices()).isEmpty());
    awaitTask(store.upsertDevice(Device{.id = QStringLiteral("a")}));
    EXPECT_EQ(awaitTask(store.loadDevices()).size(), 1);
    EXPECT_EQ(awaitTask(StoreCheck::run(preferences, store)).problem, StoreCheck::Problem::None);
}

// A database sound at its first page but damaged inside: found at start by the quick check.
TEST_F(StoreCheckTest, ADatabaseDamagedInsideGetsTheSameOffer)
{
    {
        // Each block ends its objects' lives. So the database is written and closed before its
        // bytes are changed, and the file is closed before the database is reopened.
        PreferencesFile preferences(path());
        // 400 values of 200 characters spread the database over many 4096-byte pages, so the
        // damage below lands well past the first page.
        for (int i = 0; i < 400; ++i)
            preferences.setString(QStringLiteral("k%1").arg(i), QString(200, QLatin1Char('x')));
    }
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Zeroes two pages starting at the fifth and leaves the header page untouched, so only a
        // check of the inside can find the damage.
        file.seek(4 * 4096);
        file.write(QByteArray(2 * 4096, '\0'));
    }
    PreferencesFile preferences(path());
    LocalStore store(preferences, keys, clock);
    const StoreCheck check = awaitTask(StoreCheck::run(preferences, store));
    ASSERT_EQ(check.problem, StoreCheck::Problem::Damaged);
    EXPECT_TRUE(check.message.contains(QStringLiteral("endommagée")));
    check.setAside(preferences, store, clock);
    EXPECT_EQ(awaitTask(StoreCheck::run(preferences, store)).problem, StoreCheck::Problem::None);
    EXPECT_TRUE(folderEntries().contains(
        QStringLiteral("preferences-mise-de-cote-2025-03-07-15h05m09.sqlite")));
}

TEST_F(StoreCheckTest, UnreadableListsAreOfferedAndSetAsideBesideTheDatabase)
{
    PreferencesFile preferences(path());
    LocalStore store(preferences, keys, clock);
    // The playlists value is replaced with text that is not JSON while the devices stay readable,
    // so only that key is reported.
    preferences.setString(LocalStore::playlistsKey, QStringLiteral("pas du JSON"));
    awaitTask(store.upsertDevice(Device{.id = QStringLiteral("a")}));

    const StoreCheck check = awaitTask(StoreCheck::run(preferences, store));
    ASSERT_EQ(check.problem, StoreCheck::Problem::UnreadableLists);
    EXPECT_EQ(check.unreadableKeys, QStringList{LocalStore::playlistsKey});
    EXPECT_TRUE(check.message.startsWith(QStringLiteral("Les programmes enregistrés")));

    // setAside copies the raw text to a file beside the database, clears the programmes and keeps
    // the devices, as the checks below show.
    const QString outcome = check.setAside(preferences, store, clock);
    const QString file =
        dir.filePath(QStringLiteral("programmes-illisibles-2025-03-07-15h05m09.txt"));
    EXPECT_TRUE(outcome.contains(QDir::toNativeSeparators(file))) << outcome.toStdString();
    EXPECT_EQ(test::readAll(file), "pas du JSON");
    EXPECT_TRUE(awaitTask(test::storedProgrammes(store)).isEmpty());
    EXPECT_EQ(awaitTask(store.loadDevices()).size(), 1);
    EXPECT_EQ(awaitTask(StoreCheck::run(preferences, store)).problem, StoreCheck::Problem::None);
}

#ifdef Q_OS_UNIX
TEST_F(StoreCheckTest, AReadOnlyStoreIsSaidOnceAndStillRead)
{
    // A true result ends this run of the test at once.
    if (test::rerunBoundByPermissions()) return;
    {
        PreferencesFile preferences(path());
        LocalStore store(preferences, keys, clock);
        awaitTask(store.upsertDevice(Device{.id = QStringLiteral("a")}));
        awaitTask(store.upsertPlaylist(SavedPlaylist{.localId = QStringLiteral("p")}));
    }
    // The store is filled and closed in its own scope first, then the file is made readable by its
    // owner only.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner));
    PreferencesFile preferences(path());
    LocalStore store(preferences, keys, clock);
    const StoreCheck check = awaitTask(StoreCheck::run(preferences, store));
    EXPECT_EQ(check.problem, StoreCheck::Problem::ReadOnly);
    EXPECT_FALSE(check.offersSetAside());
    EXPECT_TRUE(check.message.contains(QStringLiteral("lecture seule")));
    EXPECT_EQ(awaitTask(store.loadDevices()).size(), 1);
    // The programmes, read on the store's worker through a read-only connection of its own.
    ASSERT_TRUE(preferences.openerForWorker());
    EXPECT_EQ(awaitTask(test::storedProgrammes(store)).size(), 1);
    // Reading still works on the read-only store, but a write fails with LocalStoreError.
    EXPECT_THROW(awaitTask(store.upsertPlaylist(SavedPlaylist{.localId = QStringLiteral("q")})),
                 LocalStoreError);
}
#endif

// Without a database file (a store in memory) there is nowhere beside which to keep a list.
TEST_F(StoreCheckTest, AStoreWithoutFileOnlyReports)
{
    test::MemoryPreferences preferences;
    LocalStore store(preferences, keys, clock);
    preferences.setString(LocalStore::devicesKey, QStringLiteral("[1]"));
    // On a store in memory the check comes back Unavailable. setAside then gives an empty outcome
    // and leaves the devices value as it was.
    const StoreCheck check = awaitTask(StoreCheck::run(preferences, store));
    EXPECT_EQ(check.problem, StoreCheck::Problem::Unavailable);
    EXPECT_EQ(check.setAside(preferences, store, clock), QString());
    EXPECT_EQ(preferences.getString(LocalStore::devicesKey), QStringLiteral("[1]"));
}

} // namespace
} // namespace vp
