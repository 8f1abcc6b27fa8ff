/*
 * Tests LocalStore, which keeps lists of devices, saved playlists and device schedules as JSON
 * text under preference keys. Most cases use in-memory preferences that count writes and can be
 * told to fail. The on-disk cases use SQLite preferences in a temporary directory: lists must
 * survive a reopen, fifty upserts started together must all land, and a writer process killed
 * mid-loop must leave a whole committed list. Every store call returns a task; awaitTask runs it
 * to the end and lets its error reach the case.
 */
#include "services/local_store.h"

#include "config/api_keys.h"
#include "platform/sqlite_preferences.h"
#include "support/await_task.h"
#include "support/memory_preferences.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <vector>

namespace vp {
namespace {

using test::awaitTask;

// One fixed time stamp, with milliseconds, is shared by every record built here, so that equality
// checks never depend on the clock.
const QDateTime stamp(QDate(2025, 3, 7), QTime(15, 5, 9, 123));

// Builders fill only the fields the cases compare; the ip is always loopback.
Device device(const QString &id, const QString &name = {})
{
    return Device{.id = id, .name = name, .ip = QStringLiteral("127.0.0.1")};
}

SavedPlaylist playlist(const QString &localId, const QString &name)
{
    return SavedPlaylist{.localId = localId, .name = name, .updatedAt = stamp};
}

DeviceSchedule schedule(const QString &deviceId, const QStringList &programIds)
{
    return DeviceSchedule{.deviceId = deviceId, .programIds = programIds, .updatedAt = stamp};
}

// Projects a member pointer over a list, keeping stored order. For example, &Device::id over a, b,
// a gives "a", "b", "a", so one comparison checks both order and duplicates.
template <typename T, typename Field> QStringList fieldOf(const QList<T> &list, Field field)
{
    QStringList out;
    for (const T &entry : list)
        out.append(entry.*field);
    return out;
}

class LocalStoreTest : public ::testing::Test
{
  protected:
    test::MemoryPreferences preferences;
    ApiKeys keys;
    // Members are built in declaration order, so preferences and keys exist before the store is
    // built from them.
    LocalStore store{preferences, keys};

    QStringList deviceIds() { return fieldOf(awaitTask(store.loadDevices()), &Device::id); }
};

TEST_F(LocalStoreTest, AFirstStartGivesEmptyListsAndTheFirstUpsertCreatesTheKey)
{
    EXPECT_TRUE(awaitTask(store.loadPlaylists()).isEmpty());
    EXPECT_TRUE(awaitTask(store.loadDevices()).isEmpty());
    EXPECT_TRUE(awaitTask(store.loadSchedules()).isEmpty());
    EXPECT_EQ(awaitTask(store.loadScheduleForDevice(QStringLiteral("a"))), std::nullopt);
    // An empty stored text is read as an empty list, not as an unreadable one.
    preferences.setString(LocalStore::devicesKey, QString()); // an empty text is an empty list
    EXPECT_TRUE(awaitTask(store.loadDevices()).isEmpty());

    awaitTask(store.upsertPlaylist(playlist(QStringLiteral("p1"), QStringLiteral("Accueil"))));
    ASSERT_TRUE(preferences.getString(LocalStore::playlistsKey));
    const auto loaded = awaitTask(store.loadPlaylists());
    ASSERT_EQ(loaded.size(), 1);
    // Playlists are compared through toJson with the same keys, because the whole record is
    // checked without field-by-field equality.
    EXPECT_EQ(loaded[0].toJson(keys), playlist("p1", "Accueil").toJson(keys));
}

TEST_F(LocalStoreTest, UpsertReplacesInPlaceAndAppendsWhatIsNew)
{
    awaitTask(store.savePlaylists({playlist(QStringLiteral("a"), QStringLiteral("A")),
                                   playlist(QStringLiteral("b"), QStringLiteral("B")),
                                   playlist(QStringLiteral("c"), QStringLiteral("C"))}));
    // The existing id "b" is replaced at its own position, and the new id "d" is appended at the
    // end.
    awaitTask(store.upsertPlaylist(playlist(QStringLiteral("b"), QStringLiteral("B modifié"))));
    awaitTask(store.upsertPlaylist(playlist(QStringLiteral("d"), QStringLiteral("D"))));
    EXPECT_EQ(fieldOf(awaitTask(store.loadPlaylists()), &SavedPlaylist::name),
              (QStringList{"A", "B modifié", "C", "D"}));

    awaitTask(store.saveSchedules({schedule("x", {"a"}), schedule("y", {"b"})}));
    // Schedules are matched by deviceId: "x" is replaced in place and "y" stays second.
    awaitTask(store.upsertSchedule(schedule("x", {"c"})));
    EXPECT_EQ(awaitTask(store.loadSchedules()),
              (QList<DeviceSchedule>{schedule("x", {"c"}), schedule("y", {"b"})}));
}

TEST_F(LocalStoreTest, RemoveTakesEveryEntryWithTheIdAndRewritesTheListEvenWhenNoneMatches)
{
    // Two entries share the id "a", and removeDevice must drop both of them.
    awaitTask(store.saveDevices({device("a", "1"), device("b"), device("a", "2")}));
    awaitTask(store.upsertSchedule(schedule("a", {"p"})));
    awaitTask(store.removeDevice(QStringLiteral("a")));
    EXPECT_EQ(deviceIds(), QStringList{"b"});
    // The player's schedule stays.
    EXPECT_TRUE(awaitTask(store.loadScheduleForDevice(QStringLiteral("a"))));

    // Removing an id that is not there still writes once, and writes back exactly the same text.
    const auto stored = preferences.getString(LocalStore::devicesKey);
    const int writes = preferences.writeCount;
    awaitTask(store.removeDevice(QStringLiteral("inconnu")));
    EXPECT_EQ(preferences.writeCount, writes + 1);
    EXPECT_EQ(preferences.getString(LocalStore::devicesKey), stored);

    awaitTask(store.savePlaylists({playlist("p", "P"), playlist("q", "Q"), playlist("p", "P2")}));
    awaitTask(store.removePlaylist(QStringLiteral("p")));
    EXPECT_EQ(fieldOf(awaitTask(store.loadPlaylists()), &SavedPlaylist::localId), QStringList{"q"});
}

TEST_F(LocalStoreTest, ScheduleForDeviceIsTheFirstOfThatPlayer)
{
    // Player "a" has two schedules, and the first one in list order wins: p1, not p2.
    awaitTask(
        store.saveSchedules({schedule("b", {}), schedule("a", {"p1"}), schedule("a", {"p2"})}));
    const auto found = awaitTask(store.loadScheduleForDevice(QStringLiteral("a")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->programIds, QStringList{"p1"});
    EXPECT_EQ(awaitTask(store.loadScheduleForDevice(QStringLiteral("c"))), std::nullopt);
}

TEST_F(LocalStoreTest, LastSeenUpdateChangesOnlyThatFieldOfAStoredPlayer)
{
    awaitTask(store.saveDevices({device("a", "Ancien nom"), device("b", "Bureau")}));
    // The detail screen renames the player while the tab's check of it is still running.
    awaitTask(store.upsertDevice(device("a", "Nouveau nom")));
    // Returns true because "a" is stored. Only lastSeenAt changes, and the name from the later
    // upsert is kept, so the update works on the list as it is now stored.
    EXPECT_TRUE(awaitTask(store.updateDeviceLastSeen(QStringLiteral("a"), stamp)));
    Device expected = device("a", "Nouveau nom");
    expected.lastSeenAt = stamp;
    EXPECT_EQ(awaitTask(store.loadDevices()), (QList<Device>{expected, device("b", "Bureau")}));

    // A player removed while its check was running is not brought back.
    awaitTask(store.removeDevice(QStringLiteral("b")));
    const int writes = preferences.writeCount;
    // False for a removed device: nothing is written and "b" does not come back.
    EXPECT_FALSE(awaitTask(store.updateDeviceLastSeen(QStringLiteral("b"), stamp)));
    EXPECT_EQ(preferences.writeCount, writes);
    EXPECT_EQ(deviceIds(), QStringList{"a"});
}

// A stored list that cannot be read is reported, and no write (even one that brings a whole new
// list) replaces it, so the user's data can still be rescued.
TEST_F(LocalStoreTest, AnUnreadableListIsReportedInFrenchAndNeverOverwritten)
{
    // The cases are: text cut short, an object instead of a list, a list of a number, an entry
    // with no id, and a port given as a string.
    const char *badValues[] = {
        "[{\"id\": \"a\"", // cut short
        "{\"id\": \"a\"}", // not a list
        "[1]",
        "[{\"name\": \"sans identifiant\"}]",
        "[{\"id\": \"a\", \"port\": \"8090\"}]",
    };
    for (const char *bad : badValues) {
        SCOPED_TRACE(bad);
        const QString raw = QString::fromUtf8(bad);
        preferences.setString(LocalStore::devicesKey, raw);
        try {
            awaitTask(store.loadDevices());
            ADD_FAILURE() << "an unreadable list was loaded";
        } catch (const LocalStoreError &error) {
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Les écrans enregistrés ne peuvent pas être lus : ")))
                << error.what();
        }
        EXPECT_THROW(awaitTask(store.saveDevices({device("nouveau")})), LocalStoreError);
        EXPECT_THROW(awaitTask(store.upsertDevice(device("nouveau"))), LocalStoreError);
        EXPECT_THROW(awaitTask(store.removeDevice(QStringLiteral("a"))), LocalStoreError);
        EXPECT_THROW(awaitTask(store.updateDeviceLastSeen(QStringLiteral("a"), stamp)),
                     LocalStoreError);
        EXPECT_EQ(preferences.getString(LocalStore::devicesKey), raw);
    }

    // A numeric localId makes the playlists unreadable, and a nested empty list makes the
    // schedules unreadable. Loading one device's schedule fails as well as writing.
    preferences.setString(LocalStore::playlistsKey, QStringLiteral("[{\"localId\": 5}]"));
    EXPECT_THROW(awaitTask(store.upsertPlaylist(playlist("p", "P"))), LocalStoreError);
    preferences.setString(LocalStore::schedulesKey, QStringLiteral("[[]]"));
    EXPECT_THROW(awaitTask(store.loadScheduleForDevice(QStringLiteral("a"))), LocalStoreError);
    EXPECT_THROW(awaitTask(store.upsertSchedule(schedule("a", {}))), LocalStoreError);
    EXPECT_EQ(preferences.getString(LocalStore::schedulesKey), QStringLiteral("[[]]"));
}

TEST_F(LocalStoreTest, FailuresOfThePreferencesStoreReachTheCaller)
{
    // The preferences' failure text reaches the caller unchanged as a PreferencesError, for writes
    // and for loads alike.
    preferences.failure = QStringLiteral("Disque plein");
    try {
        awaitTask(store.upsertDevice(device("a")));
        FAIL() << "the failure was swallowed";
    } catch (const PreferencesError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Disque plein"));
    }
    EXPECT_THROW(awaitTask(store.loadPlaylists()), PreferencesError);
}

class LocalStoreOnDiskTest : public ::testing::Test
{
  protected:
    QTemporaryDir dir;
    ApiKeys keys;
    QString path() const { return dir.filePath(QStringLiteral("preferences.sqlite")); }
};

TEST_F(LocalStoreOnDiskTest, ListsSurviveARestart)
{
    Device seen = device("a", "Hall");
    seen.lastSeenAt = stamp;
    seen.screenType = QStringLiteral("portrait");
    {
        SqlitePreferences preferences(path());
        LocalStore store(preferences, keys);
        awaitTask(store.upsertDevice(seen));
        awaitTask(store.upsertPlaylist(playlist("p", "Menu du jour")));
        awaitTask(store.upsertSchedule(schedule("a", {"p"})));
    }
    SqlitePreferences preferences(path());
    LocalStore store(preferences, keys);
    EXPECT_EQ(awaitTask(store.loadDevices()), QList<Device>{seen});
    const auto playlists = awaitTask(store.loadPlaylists());
    ASSERT_EQ(playlists.size(), 1);
    EXPECT_EQ(playlists[0].toJson(keys), playlist("p", "Menu du jour").toJson(keys));
    EXPECT_EQ(awaitTask(store.loadSchedules()), QList<DeviceSchedule>{schedule("a", {"p"})});
}

// The players tab checks every player at once and each answer writes the list.
TEST_F(LocalStoreOnDiskTest, FiftyUpsertsStartedAtOnceLoseNone)
{
    SqlitePreferences preferences(path());
    LocalStore store(preferences, keys);
    // All fifty tasks are started before any is awaited. The final list must hold every id, in the
    // order the upserts were started.
    std::vector<QCoro::Task<>> running;
    QStringList expected;
    for (int i = 0; i < 50; ++i) {
        expected.append(QStringLiteral("d%1").arg(i));
        running.push_back(store.upsertDevice(device(expected.last())));
    }
    for (auto &task : running)
        awaitTask(std::move(task));
    EXPECT_EQ(fieldOf(awaitTask(store.loadDevices()), &Device::id), expected);
}

// A real process killed in the middle of its writes, as by a crash or a power cut.
TEST_F(LocalStoreOnDiskTest, AWriterKilledMidLoopLeavesTheLastCommittedList)
{
    QProcess writer;
    // The writer program is given the database path and prints one number per line on standard
    // output.
    writer.start(QStringLiteral(VP_STORE_WRITER), {path()});
    ASSERT_TRUE(writer.waitForStarted());
    int lastReported = 0;
    QByteArray pending;
    auto readReports = [&] {
        pending += writer.readAllStandardOutput();
        // Each complete line is read as a number and the last one is kept. A partial line stays in
        // pending until its newline arrives.
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            lastReported = pending.left(end).toInt();
        }
    };
    // Waits until at least 40 writes are reported or the process ends, with up to 10 s for each
    // read.
    while (lastReported < 40 && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(10000);
        readReports();
    }
    ASSERT_GE(lastReported, 40) << writer.readAllStandardError().toStdString();
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(10000));
    // Reports that arrived just before the kill are read too, so lastReported is the latest one.
    readReports();
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);

    SqlitePreferences preferences(path());
    LocalStore store(preferences, keys);
    const auto devices = awaitTask(store.loadDevices());
    // The write under way when the kill came is either wholly there or wholly absent.
    ASSERT_GE(devices.size(), lastReported);
    // At most one write beyond the last report: with 41 reported, 41 or 42 devices are found.
    ASSERT_LE(devices.size(), lastReported + 1);
    // Entry i must be d(i+1), so the committed list is d1, d2 and so on with no gap or mix.
    for (qsizetype i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(devices[i].id, QStringLiteral("d%1").arg(i + 1));
    }
    // The file stays writable after the crash, and the new entry is appended to what survived.
    awaitTask(store.upsertDevice(device("après")));
    EXPECT_EQ(awaitTask(store.loadDevices()).size(), devices.size() + 1);
}

} // namespace
} // namespace vp
