/*
 * Exercises LocalStore, which keeps players, programmes and schedules as lists under keys of a
 * Preferences store, over in-memory preferences, a SQLite file and a separate writer process. Each
 * test builds a store from its fixture's preferences, keys and fixed clock. It drives the store
 * through coroutine tasks that awaitTask runs to completion, then checks both the returned values
 * and what was left under each list key. The memory fixture's writeCount lets tests count the
 * writes one call makes. The on-disk fixture reopens the file to check persistence, changes
 * started together, reads on other threads, read-only refusal and whether a write survives a
 * killed process.
 */
#include "services/storage/local_store.h"

#include "config/api_keys.h"
#include "models/modules/availability_room.h"
#include "platform/sqlite_preferences.h"
#include "support/await_task.h"
#include "support/bound_by_permissions.h"
#include "support/file_contents.h"
#include "support/fixed_clock.h"
#include "support/memory_preferences.h"
#include "support/stored_programmes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <vector>

namespace vp {
namespace {

using test::awaitTask;

// Shared moment for the helpers and the fixture clocks; it has a nonzero millisecond part, so
// checks comparing a stored time with it also cover the milliseconds.
const QDateTime stamp(QDate(2025, 3, 7), QTime(15, 5, 9, 123));

// Only id, name and a loopback address are set and the rest keep their defaults, so two calls with
// the same arguments give players that compare equal.
Device device(const QString &id, const QString &name = {})
{
    return Device{.id = id, .name = name, .ip = QStringLiteral("127.0.0.1")};
}

// Every programme built here carries the same updatedAt, so two built with the same id and name
// give the same JSON.
SavedPlaylist playlist(const QString &localId, const QString &name)
{
    return SavedPlaylist{.localId = localId, .name = name, .updatedAt = stamp};
}

// As with playlist(), the shared date lets schedules built twice compare equal in list checks.
DeviceSchedule schedule(const QString &deviceId, const QStringList &programIds)
{
    return DeviceSchedule{.deviceId = deviceId, .programIds = programIds, .updatedAt = stamp};
}

// Projects one member of each entry through a pointer to member, keeping list order and
// duplicates, so tests can compare ordered id or name lists; the member must append to a
// QStringList.
template <typename T, typename Field> QStringList fieldOf(const QList<T> &list, Field field)
{
    QStringList out;
    for (const T &entry : list)
        out.append(entry.*field);
    return out;
}

// Members are built in declaration order and destroyed in reverse, so the store, declared last, is
// built after and destroyed before the preferences, keys and clock it is given.
class LocalStoreTest : public ::testing::Test
{
  protected:
    test::MemoryPreferences preferences;
    ApiKeys keys;
    test::FixedClock clock{stamp};
    LocalStore store{preferences, keys, clock};

    // Shorthand used after device changes to check both which players remain and their stored
    // order.
    QStringList deviceIds() { return fieldOf(awaitTask(store.loadDevices()), &Device::id); }
};

TEST_F(LocalStoreTest, AFirstStartGivesEmptyListsAndTheFirstUpsertCreatesTheKey)
{
    // On a fresh store no list key is set, and every read gives an empty result or nullopt rather
    // than failing.
    EXPECT_TRUE(awaitTask(test::storedProgrammes(store)).isEmpty());
    EXPECT_TRUE(awaitTask(store.loadDevices()).isEmpty());
    EXPECT_TRUE(awaitTask(store.loadSchedules()).isEmpty());
    EXPECT_EQ(awaitTask(store.loadScheduleForDevice(QStringLiteral("a"))), std::nullopt);
    preferences.setString(LocalStore::devicesKey, QString()); // an empty text is an empty list
    EXPECT_TRUE(awaitTask(store.loadDevices()).isEmpty());

    awaitTask(store.upsertPlaylist(playlist(QStringLiteral("p1"), QStringLiteral("Accueil"))));
    // After the first upsert the programmes key holds a value.
    ASSERT_TRUE(preferences.getString(LocalStore::playlistsKey));
    const auto loaded = awaitTask(test::storedProgrammes(store));
    ASSERT_EQ(loaded.size(), 1);
    // Compared as JSON, so every stored field must survive the round trip, not only the id.
    EXPECT_EQ(loaded[0].toJson(keys),
              playlist(QStringLiteral("p1"), QStringLiteral("Accueil")).toJson(keys));
}

TEST_F(LocalStoreTest, UpsertReplacesInPlaceAndAppendsWhatIsNew)
{
    awaitTask(store.savePlaylists({playlist(QStringLiteral("a"), QStringLiteral("A")),
                                   playlist(QStringLiteral("b"), QStringLiteral("B")),
                                   playlist(QStringLiteral("c"), QStringLiteral("C"))}));
    // An existing id is replaced at its position: b stays second between A and C.
    awaitTask(store.upsertPlaylist(playlist(QStringLiteral("b"), QStringLiteral("B modifié"))));
    // An id not yet stored is appended at the end, giving A, B modifié, C, D.
    awaitTask(store.upsertPlaylist(playlist(QStringLiteral("d"), QStringLiteral("D"))));
    EXPECT_EQ(fieldOf(awaitTask(test::storedProgrammes(store)), &SavedPlaylist::name),
              (QStringList{QStringLiteral("A"), QStringLiteral("B modifié"), QStringLiteral("C"),
                           QStringLiteral("D")}));
    // Turns programmes into JSON records so that two lists can be compared as a whole.
    const auto records = [this](const QList<SavedPlaylist> &list) {
        std::vector<Json> out;
        for (const SavedPlaylist &entry : list)
            out.push_back(entry.toJson(keys));
        return out;
    };
    // Programmes read by their ids for a worker: in the order asked, each once, the missing left
    // out.
    const LocalStore::PlaylistsReader read = store.playlistsReader(
        {QStringLiteral("c"), QStringLiteral("z"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(records(read()),
              records({playlist(QStringLiteral("c"), QStringLiteral("C")),
                       playlist(QStringLiteral("b"), QStringLiteral("B modifié"))}));
    // One programme read by its id: as stored, or none when no programme has that id.
    const std::optional<SavedPlaylist> b = awaitTask(store.readPlaylist(QStringLiteral("b")));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->toJson(keys),
              playlist(QStringLiteral("b"), QStringLiteral("B modifié")).toJson(keys));
    EXPECT_FALSE(awaitTask(store.readPlaylist(QStringLiteral("z"))));

    awaitTask(store.saveSchedules({schedule(QStringLiteral("x"), {QStringLiteral("a")}),
                                   schedule(QStringLiteral("y"), {QStringLiteral("b")})}));
    // Schedules follow the same rule keyed by deviceId: x is replaced in place with programme c,
    // and y is left as saved.
    awaitTask(store.upsertSchedule(schedule(QStringLiteral("x"), {QStringLiteral("c")})));
    EXPECT_EQ(awaitTask(store.loadSchedules()),
              (QList<DeviceSchedule>{schedule(QStringLiteral("x"), {QStringLiteral("c")}),
                                     schedule(QStringLiteral("y"), {QStringLiteral("b")})}));
}

TEST_F(LocalStoreTest, RemoveTakesEveryEntryWithTheIdAndRewritesTheListEvenWhenNoneMatches)
{
    // Duplicate ids are kept as given: the two a players are both stored, around b.
    awaitTask(store.saveDevices({device(QStringLiteral("a"), QStringLiteral("1")),
                                 device(QStringLiteral("b")),
                                 device(QStringLiteral("a"), QStringLiteral("2"))}));
    awaitTask(store.upsertSchedule(schedule(QStringLiteral("a"), {QStringLiteral("p")})));
    // Removing a takes both entries with that id, leaving only b.
    awaitTask(store.removeDevice(QStringLiteral("a")));
    EXPECT_EQ(deviceIds(), QStringList{QStringLiteral("b")});
    // The player's schedule stays.
    EXPECT_TRUE(awaitTask(store.loadScheduleForDevice(QStringLiteral("a"))));

    const auto stored = preferences.getString(LocalStore::devicesKey);
    // The count is taken before the call, so the difference below is the number of writes the
    // removal made.
    const int writes = preferences.writeCount;
    // No stored player has this id, yet the list is written once more, and the text written is the
    // same as before.
    awaitTask(store.removeDevice(QStringLiteral("inconnu")));
    EXPECT_EQ(preferences.writeCount, writes + 1);
    EXPECT_EQ(preferences.getString(LocalStore::devicesKey), stored);

    // Programmes behave like players here: removing p takes both entries with that id, leaving q.
    awaitTask(store.savePlaylists({playlist(QStringLiteral("p"), QStringLiteral("P")),
                                   playlist(QStringLiteral("q"), QStringLiteral("Q")),
                                   playlist(QStringLiteral("p"), QStringLiteral("P2"))}));
    awaitTask(store.removePlaylist(QStringLiteral("p")));
    EXPECT_EQ(fieldOf(awaitTask(test::storedProgrammes(store)), &SavedPlaylist::localId),
              QStringList{QStringLiteral("q")});
}

// A send of several programmes is recorded in one write of the list, whatever became of them.
TEST_F(LocalStoreTest, ASendIsRecordedForTheStoredProgrammesInOneWrite)
{
    // Each case gives the ids sent and the ids expected back; the check below turns recorded into
    // a set, so its order does not count.
    struct Case
    {
        const char *name;
        QStringList sent;
        QStringList recorded;
    };
    // Sending c and a marks both; an id no longer stored is left out of the answer; when nothing
    // sent is stored, the answer is empty and nothing is written.
    const Case cases[] = {
        {"several",
         {QStringLiteral("c"), QStringLiteral("a")},
         {QStringLiteral("a"), QStringLiteral("c")}},
        {"one deleted meanwhile",
         {QStringLiteral("a"), QStringLiteral("gone")},
         {QStringLiteral("a")}},
        {"none stored", {QStringLiteral("gone")}, {}},
        {"none", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same three fresh programmes with no send recorded, so marks
        // from the case before are replaced.
        awaitTask(store.savePlaylists({playlist(QStringLiteral("a"), QStringLiteral("A")),
                                       playlist(QStringLiteral("b"), QStringLiteral("B")),
                                       playlist(QStringLiteral("c"), QStringLiteral("C"))}));
        const int writes = preferences.writeCount;
        const QSet<QString> recorded = awaitTask(
            store.recordPlaylistsSent(c.sent, QStringLiteral("d1"), QStringLiteral("v7")));
        EXPECT_EQ(recorded, QSet<QString>(c.recorded.cbegin(), c.recorded.cend()));
        // One write when at least one programme was marked, none when the answer is empty.
        EXPECT_EQ(preferences.writeCount, writes + (c.recorded.isEmpty() ? 0 : 1));
        const QList<SavedPlaylist> stored = awaitTask(test::storedProgrammes(store));
        // Recording a send never adds, removes or reorders entries.
        EXPECT_EQ(fieldOf(stored, &SavedPlaylist::localId),
                  (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        for (const SavedPlaylist &p : stored) {
            SCOPED_TRACE(p.localId.toStdString());
            const bool sent = c.recorded.contains(p.localId);
            // Only programmes in the expected set carry d1 and v7; every other one keeps no device
            // and no version.
            EXPECT_EQ(p.lastSentToDeviceId,
                      sent ? std::optional(QStringLiteral("d1")) : std::nullopt);
            EXPECT_EQ(p.lastSentVersion, sent ? std::optional(QStringLiteral("v7")) : std::nullopt);
            EXPECT_EQ(p.updatedAt, PreciseDateTime(stamp)) << "a send keeps the programme's date";
        }
    }
}

// A rename changes the name and the date of the first programme with the id, in one write of
// the list; the rest of the programme stays as stored, whatever was changed in it meanwhile.
TEST_F(LocalStoreTest, ARenameChangesOnlyTheNameAndDateOfTheFirstProgrammeWithTheId)
{
    // One hour after stamp, so the new date is told apart from the stored one.
    const QDateTime later = stamp.addSecs(3600);
    // The sent device id and theme are fields besides name and date, and the comparison below
    // shows they survive the rename.
    SavedPlaylist sent = playlist(QStringLiteral("a"), QStringLiteral("A"));
    sent.lastSentToDeviceId = QStringLiteral("d1");
    sent.theme = QStringLiteral("blanc");
    // Two entries share the id a, the sent one first, so the test shows which of them the rename
    // takes.
    awaitTask(store.savePlaylists({playlist(QStringLiteral("b"), QStringLiteral("B")), sent,
                                   playlist(QStringLiteral("a"), QStringLiteral("A bis"))}));
    int writes = preferences.writeCount;
    // renamePlaylist answers true when an entry with the id is stored.
    EXPECT_TRUE(
        awaitTask(store.renamePlaylist(QStringLiteral("a"), QStringLiteral("Soldes"), later)));
    EXPECT_EQ(preferences.writeCount, writes + 1);
    // The full record of the first "a", as read back; then every entry, the second "a" included.
    const QList<SavedPlaylist> stored = awaitTask(test::storedProgrammes(store));
    // test::storedProgrammes gives two of the three stored entries here, without the second a,
    // while the summaries below list all three.
    ASSERT_EQ(stored.size(), 2);
    // Expected is the stored record with only name and date changed, so every other field must
    // come back as it was.
    EXPECT_EQ(stored[1].toJson(keys),
              sent.copyWith({.name = QStringLiteral("Soldes"), .updatedAt = PreciseDateTime(later)})
                  .toJson(keys));
    const QList<ProgrammeSummary> all = awaitTask(store.readProgrammeSummaries(false));
    EXPECT_EQ(
        fieldOf(all, &ProgrammeSummary::name),
        (QStringList{QStringLiteral("B"), QStringLiteral("Soldes"), QStringLiteral("A bis")}));
    ASSERT_EQ(all.size(), 3);
    // The second a keeps its own date: only the first entry with the id is renamed.
    EXPECT_EQ(all[2].updatedAt, PreciseDateTime(stamp));

    // Unlike removeDevice, which rewrites its list even when nothing matches, a rename of a
    // missing id answers false and writes nothing.
    const auto before = preferences.getString(LocalStore::playlistsKey);
    writes = preferences.writeCount;
    EXPECT_FALSE(
        awaitTask(store.renamePlaylist(QStringLiteral("gone"), QStringLiteral("X"), later)));
    EXPECT_EQ(preferences.writeCount, writes) << "nothing written for a programme gone";
    EXPECT_EQ(preferences.getString(LocalStore::playlistsKey), before);
}

// The reads that keep of the programmes only what one screen needs, picked out on the worker.
TEST_F(LocalStoreTest, NarrowReadsKeepOnlyWhatTheirScreenNeeds)
{
    // Builds a programme named after its id, dated the given minutes after stamp, and marked as
    // sent to deviceId unless that is null.
    const auto sent = [](const char *id, const char *deviceId, int minutes) {
        SavedPlaylist p = playlist(QString::fromUtf8(id), QString::fromUtf8(id));
        p.updatedAt = stamp.addSecs(minutes * 60);
        if (deviceId) p.lastSentToDeviceId = QString::fromUtf8(deviceId);
        return p;
    };
    struct Case
    {
        const char *name;
        QList<SavedPlaylist> stored;
        std::optional<QString> lastSent; // to player d1
    };
    // For the latest, b at 9 minutes beats c at 3 and a at 1, and z at 20 is ignored since it went
    // to d2; on equal times the entry stored first, a, is chosen.
    const Case cases[] = {
        {"none sent", {sent("a", nullptr, 1)}, std::nullopt},
        {"sent to another player", {sent("a", "d2", 5)}, std::nullopt},
        {"the latest changed",
         {sent("a", "d1", 1), sent("b", "d1", 9), sent("c", "d1", 3), sent("z", "d2", 20)},
         QStringLiteral("b")},
        {"the first stored on equal times",
         {sent("a", "d1", 4), sent("b", "d1", 4)},
         QStringLiteral("a")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // savePlaylists replaces the whole list, so each case sees only its own programmes.
        awaitTask(store.savePlaylists(c.stored));
        const std::optional<SavedPlaylist> last =
            awaitTask(store.readLastSentTo(QStringLiteral("d1")));
        EXPECT_EQ(last ? std::optional(last->localId) : std::nullopt, c.lastSent);
    }

    // Rooms and media names are gathered across every programme.
    const auto room = [this](const char *id, const char *calendar, const char *label) {
        return PlaylistItem::meetingRoom(keys,
                                         {.id = QString::fromUtf8(id),
                                          .meetingRoomCalendarId = QString::fromUtf8(calendar),
                                          .meetingRoomLabel = QString::fromUtf8(label)});
    };
    SavedPlaylist first = playlist(QStringLiteral("p"), QStringLiteral("P"));
    // r1 shares its calendar id with r3 of the second programme, and the image adds a media path.
    first.items = {room("r1", "salle-a@example.org", "A"),
                   PlaylistItem::image({.id = QStringLiteral("i1"),
                                        .localFilePath = QStringLiteral("/m/photo.jpg")})};
    SavedPlaylist second = playlist(QStringLiteral("q"), QStringLiteral("Q"));
    second.items = {room("r2", "salle-b@example.org", "B"),
                    room("r3", "salle-a@example.org", "A2")};
    // The overlay logo is a media reference outside the items, and its name must be found too.
    second.overlay.logoLocalPath = QStringLiteral("/m/logo.png");
    awaitTask(store.savePlaylists({first, second}));
    QStringList labels;
    for (const AvailabilityRoom &known : awaitTask(store.readMeetingRooms()))
        labels.append(known.label);
    // Three rooms on two calendars give two entries; the calendar shared by r1 and r3 comes back
    // with r3's label A2, followed by B.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("A2"), QStringLiteral("B")}));
    const QSet<QString> names = awaitTask(store.readReferencedMediaNames());
    // Names are file names without their folder, taken both from item paths and from the overlay
    // logo.
    EXPECT_TRUE(names.contains(QStringLiteral("photo.jpg")));
    EXPECT_TRUE(names.contains(QStringLiteral("logo.png")));
}

TEST_F(LocalStoreTest, ScheduleForDeviceIsTheFirstOfThatPlayer)
{
    awaitTask(store.saveSchedules({schedule(QStringLiteral("b"), {}),
                                   schedule(QStringLiteral("a"), {QStringLiteral("p1")}),
                                   schedule(QStringLiteral("a"), {QStringLiteral("p2")})}));
    // Two schedules share player a; the one stored first, with p1, is returned.
    const auto found = awaitTask(store.loadScheduleForDevice(QStringLiteral("a")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->programIds, QStringList{QStringLiteral("p1")});
    // A player with no schedule gives nullopt rather than an error.
    EXPECT_EQ(awaitTask(store.loadScheduleForDevice(QStringLiteral("c"))), std::nullopt);
}

TEST_F(LocalStoreTest, LastSeenUpdateChangesOnlyThatFieldOfTheStoredPlayers)
{
    awaitTask(store.saveDevices({device(QStringLiteral("a"), QStringLiteral("Ancien nom")),
                                 device(QStringLiteral("b"), QStringLiteral("Bureau")),
                                 device(QStringLiteral("c"), QStringLiteral("Caisse"))}));
    // The detail screen renames a player, and another is removed, while the tab's checks of them
    // are still running.
    awaitTask(store.upsertDevice(device(QStringLiteral("a"), QStringLiteral("Nouveau nom"))));
    awaitTask(store.removeDevice(QStringLiteral("b")));
    const QDateTime later = stamp.addSecs(5);
    int writes = preferences.writeCount;
    // Times for a and c are applied and their ids returned; b, removed above, is skipped rather
    // than brought back, and all of it is one write.
    EXPECT_EQ(awaitTask(store.updateDevicesLastSeen({{QStringLiteral("a"), stamp},
                                                     {QStringLiteral("b"), stamp},
                                                     {QStringLiteral("c"), later}})),
              (QSet<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(preferences.writeCount, writes + 1);
    Device renamed = device(QStringLiteral("a"), QStringLiteral("Nouveau nom"));
    renamed.lastSeenAt = stamp;
    Device other = device(QStringLiteral("c"), QStringLiteral("Caisse"));
    other.lastSeenAt = later;
    // a keeps its newer name: only lastSeenAt comes from the update, every other field from the
    // stored record.
    EXPECT_EQ(awaitTask(store.loadDevices()), (QList<Device>{renamed, other}));

    // Only removed players: nothing is brought back, nothing written.
    writes = preferences.writeCount;
    EXPECT_TRUE(awaitTask(store.updateDevicesLastSeen({{QStringLiteral("b"), stamp}})).isEmpty());
    EXPECT_EQ(preferences.writeCount, writes);
    // Players a and c stay, in their stored order.
    EXPECT_EQ(deviceIds(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

// A player added without an id of its own (typed, or announced without one) gets a new id each
// time it is added: at an address already stored, it is that stored player.
TEST_F(LocalStoreTest, AnIdlessPlayerAtAStoredAddressUpdatesThatRecord)
{
    // Stored with a leading zero in its last part, on port 8090.
    const Device hall{.id = QStringLiteral("h"),
                      .name = QStringLiteral("Hall"),
                      .ip = QStringLiteral("192.168.1.010"), // as an older version stored it
                      .port = 8090,
                      .lastSeenAt = stamp};
    // Its address written the way the new player's is, but on another port.
    const Device other{
        .id = QStringLiteral("o"), .ip = QStringLiteral("192.168.1.10"), .port = 9000};
    awaitTask(store.saveDevices({hall, other}));

    // Port 8090 and the same address without the leading zero: it matches hall despite the
    // different text, while other, on port 9000, is not matched.
    const Device again{.id = QStringLiteral("new-1"),
                       .name = QStringLiteral("Hall d'entrée"),
                       .ip = QStringLiteral("192.168.1.10"),
                       .port = 8090,
                       .screenType = ScreenType::portrait};
    // The answer takes every field of the new player except the id, which becomes the stored h,
    // and lastSeenAt, kept from hall since the new player has none.
    Device expected = again;
    expected.id = QStringLiteral("h");
    expected.lastSeenAt = stamp;
    EXPECT_EQ(awaitTask(store.upsertDeviceByAddress(again)), expected);
    // The matched record is replaced at its own position, ahead of other.
    EXPECT_EQ(awaitTask(store.loadDevices()), (QList<Device>{expected, other}));

    // Anywhere else it is a new player.
    const Device elsewhere{.id = QStringLiteral("new-2"), .ip = QStringLiteral("192.168.1.8")};
    // With no stored player at that address, the player is stored and returned exactly as given,
    // appended last.
    EXPECT_EQ(awaitTask(store.upsertDeviceByAddress(elsewhere)), elsewhere);
    EXPECT_EQ(deviceIds(),
              (QStringList{QStringLiteral("h"), QStringLiteral("o"), QStringLiteral("new-2")}));
}

// A stored list that cannot be read is reported, and no write (even one that brings a whole new
// list) replaces it, so the user's data can still be rescued.
TEST_F(LocalStoreTest, AnUnreadableListIsReportedInFrenchAndNeverOverwritten)
{
    // Each is rejected: truncated text, an object instead of a list, an entry that is not an
    // object, an entry without id, and a port given as text.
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
        // The message must open with the players sentence, so the user is told which list could
        // not be read.
        try {
            awaitTask(store.loadDevices());
            ADD_FAILURE() << "an unreadable list was loaded";
        } catch (const LocalStoreError &error) {
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Les écrans enregistrés ne peuvent pas être lus : ")))
                << error.what();
        }
        // Every write must throw, even saveDevices, which brings a whole new list; the check after
        // the calls shows the raw text is still there byte for byte.
        EXPECT_THROW(awaitTask(store.saveDevices({device(QStringLiteral("nouveau"))})),
                     LocalStoreError);
        EXPECT_THROW(awaitTask(store.upsertDevice(device(QStringLiteral("nouveau")))),
                     LocalStoreError);
        EXPECT_THROW(awaitTask(store.removeDevice(QStringLiteral("a"))), LocalStoreError);
        EXPECT_THROW(awaitTask(store.updateDevicesLastSeen({{QStringLiteral("a"), stamp}})),
                     LocalStoreError);
        EXPECT_EQ(preferences.getString(LocalStore::devicesKey), raw);
    }

    // A localId given as a number makes the whole programmes list unreadable.
    preferences.setString(LocalStore::playlistsKey, QStringLiteral("[{\"localId\": 5}]"));
    // Every programme read, the worker reader among them, and the two narrow changes must throw
    // with the programmes sentence.
    const std::function<void()> loads[] = {
        [&] { awaitTask(store.readProgrammeSummaries(true)); },
        [&] { awaitTask(store.readPlaylist(QStringLiteral("p"))); },
        [&] { awaitTask(store.readLastSentTo(QStringLiteral("d"))); },
        [&] { awaitTask(store.readMeetingRooms()); },
        [&] { awaitTask(store.readReferencedMediaNames()); },
        [&] { store.playlistsReader({QStringLiteral("p")})(); },
        [&] {
            awaitTask(store.recordPlaylistsSent({QStringLiteral("p")}, QStringLiteral("d"),
                                                QStringLiteral("v")));
        },
        [&] { awaitTask(store.renamePlaylist(QStringLiteral("p"), QStringLiteral("P"), stamp)); },
    };
    for (const auto &load : loads) {
        try {
            load();
            ADD_FAILURE() << "an unreadable list was loaded";
        } catch (const LocalStoreError &error) {
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Les programmes enregistrés ne peuvent pas être lus : ")))
                << error.what();
        }
    }
    // The upsert must throw as well; its message is not checked here.
    EXPECT_THROW(
        awaitTask(store.upsertPlaylist(playlist(QStringLiteral("p"), QStringLiteral("P")))),
        LocalStoreError);
    // An entry that is itself a list makes the schedules unreadable; both the one-player read and
    // the upsert throw, and the stored text stays.
    preferences.setString(LocalStore::schedulesKey, QStringLiteral("[[]]"));
    EXPECT_THROW(awaitTask(store.loadScheduleForDevice(QStringLiteral("a"))), LocalStoreError);
    EXPECT_THROW(awaitTask(store.upsertSchedule(schedule(QStringLiteral("a"), {}))),
                 LocalStoreError);
    EXPECT_EQ(preferences.getString(LocalStore::schedulesKey), QStringLiteral("[[]]"));
}

// Callers catch one type: the preferences store's failures come as LocalStoreError, its French
// sentence kept.
TEST_F(LocalStoreTest, FailuresOfThePreferencesStoreReachTheCallerAsTheStoresError)
{
    // From here on the memory preferences fail with this text, and every call below, whether
    // awaited or direct, read or write, must raise LocalStoreError carrying exactly that text.
    preferences.failure = QStringLiteral("Disque plein");
    const std::function<void()> calls[] = {
        [&] { awaitTask(store.upsertDevice(device(QStringLiteral("a")))); },
        [&] { awaitTask(store.readProgrammeSummaries(false)); },
        [&] { awaitTask(store.readPlaylist(QStringLiteral("a"))); },
        [&] { awaitTask(store.readLastSentTo(QStringLiteral("d"))); },
        [&] { awaitTask(store.readMeetingRooms()); },
        [&] { awaitTask(store.readReferencedMediaNames()); },
        [&] { store.playlistsReader({QStringLiteral("a")})(); },
        [&] {
            awaitTask(store.recordPlaylistsSent({QStringLiteral("a")}, QStringLiteral("d"),
                                                QStringLiteral("v")));
        },
        [&] { awaitTask(store.renamePlaylist(QStringLiteral("a"), QStringLiteral("A"), stamp)); },
        [&] {
            awaitTask(store.updateDevicesLastSeen({{QStringLiteral("a"), stamp}}));
        },
        [&] { awaitTask(store.loadScheduleForDevice(QStringLiteral("a"))); },
        [&] { store.lastQueueDeviceId(); },
        [&] { store.setLastQueueDeviceId(QStringLiteral("a")); },
        [&] { awaitTask(store.findUnreadableLists()); },
    };
    for (const auto &call : calls) {
        try {
            call();
            ADD_FAILURE() << "the failure was swallowed";
        } catch (const LocalStoreError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Disque plein"));
        }
    }
}

TEST_F(LocalStoreTest, TheLastQueuePlayerIsRemembered)
{
    // Nothing is remembered until a player is set.
    EXPECT_EQ(store.lastQueueDeviceId(), std::nullopt);
    store.setLastQueueDeviceId(QStringLiteral("d7"));
    EXPECT_EQ(store.lastQueueDeviceId(), QStringLiteral("d7"));
    // The id is kept as plain text under its own key.
    EXPECT_EQ(preferences.getString(LocalStore::lastQueueDeviceKey), QStringLiteral("d7"));
}

// The store's clock, not the wall clock, dates a stored programme that has none.
TEST_F(LocalStoreTest, AProgrammeWithoutDateIsLoadedWithTheClocksTime)
{
    const QDateTime fixed(QDate(2020, 1, 1), QTime(0, 0));
    // Moves the fixture's clock away from stamp, so the check tells the clock's time from any
    // other date.
    clock.set(fixed);
    // A stored programme with no updatedAt field at all.
    preferences.setString(LocalStore::playlistsKey,
                          QStringLiteral("[{\"localId\": \"p\", \"name\": \"Sans date\"}]"));
    const std::optional<SavedPlaylist> read = awaitTask(store.readPlaylist(QStringLiteral("p")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->updatedAt, fixed);
    // The worker reader must date it with the same clock time as readPlaylist.
    const QList<SavedPlaylist> forWorker = store.playlistsReader({QStringLiteral("p")})();
    ASSERT_EQ(forWorker.size(), 1);
    EXPECT_EQ(forWorker[0].updatedAt, fixed);
}

// Adds a temporary folder for set-aside files and a devices value that cannot be read because its
// port is text.
class LocalStoreSetAsideTest : public LocalStoreTest
{
  protected:
    QTemporaryDir folder;
    const QString bad = QStringLiteral("[{\"id\": \"a\", \"port\": \"8090\"}]");
};

// An unreadable list is found, copied as it is into an owner-only file named after the list and
// the time, and only then emptied; the other lists are not touched.
TEST_F(LocalStoreSetAsideTest, AnUnreadableListGoesToAFileAndStartsEmpty)
{
    // Programmes stay readable while devices and schedules are made unreadable, to show that only
    // those two are reported and set aside.
    awaitTask(store.upsertPlaylist(playlist(QStringLiteral("p"), QStringLiteral("Accueil"))));
    preferences.setString(LocalStore::devicesKey, bad);
    preferences.setString(LocalStore::schedulesKey, QStringLiteral("[[]]"));

    // Each unreadable key is reported with its message, devices before schedules, and the readable
    // programmes not at all.
    const auto unreadable = awaitTask(store.findUnreadableLists());
    ASSERT_EQ(unreadable.size(), 2);
    EXPECT_EQ(unreadable[0].key, LocalStore::devicesKey);
    EXPECT_TRUE(unreadable[0].message.startsWith(QStringLiteral("Les écrans enregistrés")));
    EXPECT_EQ(unreadable[1].key, LocalStore::schedulesKey);

    // Returns the path of the file it wrote; the name is built from the list and the clock's time
    // to the second.
    const QString path = store.setAsideList(LocalStore::devicesKey, folder.path());
    EXPECT_EQ(path, folder.filePath(QStringLiteral("ecrans-illisibles-2025-03-07-15h05m09.txt")));
    // The file holds the stored text unchanged.
    EXPECT_EQ(test::readAll(path), bad.toUtf8());
#ifdef Q_OS_UNIX
    // The User flags describe the current user's access and are masked out; what remains must be
    // exactly owner read and write, with no group or other access.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    // Once set aside the key reads as an empty list and takes writes again.
    EXPECT_TRUE(awaitTask(store.loadDevices()).isEmpty());
    awaitTask(store.upsertDevice(device(QStringLiteral("nouveau"))));
    EXPECT_EQ(deviceIds(), QStringList{QStringLiteral("nouveau")});
    // Only the schedules remain unreadable.
    EXPECT_EQ(awaitTask(store.findUnreadableLists()).size(), 1);

    // A second one in the same second does not replace the first file.
    preferences.setString(LocalStore::devicesKey, QStringLiteral("[1]"));
    // Same clock second, so the name gains -2, and the first file's content stays as it was.
    const QString second = store.setAsideList(LocalStore::devicesKey, folder.path());
    EXPECT_EQ(second,
              folder.filePath(QStringLiteral("ecrans-illisibles-2025-03-07-15h05m09-2.txt")));
    EXPECT_EQ(test::readAll(path), bad.toUtf8());

    // A readable list, or one that is not stored, is left alone.
    EXPECT_EQ(store.setAsideList(LocalStore::playlistsKey, folder.path()), QString());
    // The second set-aside emptied the players list, so a further one does nothing.
    EXPECT_EQ(store.setAsideList(LocalStore::devicesKey, folder.path()), QString());
    // The readable programmes list was never touched.
    EXPECT_EQ(awaitTask(test::storedProgrammes(store)).size(), 1);
}

// When the file cannot be written, the stored value stays.
TEST_F(LocalStoreSetAsideTest, AFileThatCannotBeWrittenLeavesTheValue)
{
    preferences.setString(LocalStore::devicesKey, bad);
    // A plain file standing where the folder should be, so the set-aside file cannot be created
    // inside it.
    const QString notAFolder = folder.filePath(QStringLiteral("fichier"));
    test::writeFile(notAFolder, "x");
    try {
        store.setAsideList(LocalStore::devicesKey, notAFolder);
        FAIL() << "set aside into a file";
    } catch (const LocalStoreError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Impossible d'écrire")))
            << error.what();
    }
    // The failure comes before the key is emptied, so the unreadable text is still stored.
    EXPECT_EQ(preferences.getString(LocalStore::devicesKey), bad);
}

// Each test opens its own SqlitePreferences on a file in a fresh temporary folder; path() names
// that file so a test can open it more than once.
class LocalStoreOnDiskTest : public ::testing::Test
{
  protected:
    QTemporaryDir dir;
    ApiKeys keys;
    test::FixedClock clock{stamp};
    QString path() const { return dir.filePath(QStringLiteral("preferences.sqlite")); }
};

// Preferences over `inner` that note where their work is done: the keys asked of this connection
// (the window's), and the thread each worker's connection is opened on.
class ThreadsNoted final : public Preferences
{
  public:
    // Keeps a reference to inner and does not own it, so inner must outlive this object.
    explicit ThreadsNoted(Preferences &inner) : m_inner(inner) {}

    QStringList windowKeys() const { return m_windowKeys; }
    QList<QThread *> workerThreads() const
    {
        // Opens may happen on several worker threads, so the list is read under the same mutex
        // they append under.
        QMutexLocker lock(&m_opens->mutex);
        return m_opens->threads;
    }

    std::optional<QString> getString(const QString &key) override
    {
        return noted(key).getString(key);
    }
    std::optional<QByteArray> getUtf8(const QString &key) override
    {
        return noted(key).getUtf8(key);
    }
    void setString(const QString &key, const QString &value) override
    {
        noted(key).setString(key, value);
    }
    std::optional<QStringList> getStringList(const QString &key) override
    {
        return noted(key).getStringList(key);
    }
    void setStringList(const QString &key, const QStringList &value) override
    {
        noted(key).setStringList(key, value);
    }
    void remove(const QString &key) override { noted(key).remove(key); }
    bool update(const QString &key, const Change &change) override
    {
        return noted(key).update(key, change);
    }
    // Wraps inner's opener so each worker open records its thread; when inner gives no opener,
    // neither does this wrapper.
    std::shared_ptr<const WorkerOpener> openerForWorker() const override
    {
        std::shared_ptr<const WorkerOpener> inner = m_inner.openerForWorker();
        if (!inner) return nullptr;
        return std::make_shared<const Opener>(std::move(inner), m_opens);
    }

  private:
    // Shared between this object and every Opener it hands out, so openers kept by the store still
    // record into the same list.
    struct Opens
    {
        QMutex mutex;
        QList<QThread *> threads;
    };
    class Opener final : public WorkerOpener
    {
      public:
        Opener(std::shared_ptr<const WorkerOpener> inner, std::shared_ptr<Opens> opens)
            : m_inner(std::move(inner)), m_opens(std::move(opens))
        {}
        // The thread is recorded under the lock before delegating, so it is noted even when
        // inner's open throws.
        std::unique_ptr<Preferences> open() const override
        {
            {
                QMutexLocker lock(&m_opens->mutex);
                m_opens->threads.append(QThread::currentThread());
            }
            return m_inner->open();
        }

      private:
        const std::shared_ptr<const WorkerOpener> m_inner;
        const std::shared_ptr<Opens> m_opens;
    };

    // Each call made on this object passes through here, so windowKeys lists the keys asked of
    // this connection, never those asked of worker connections.
    Preferences &noted(const QString &key)
    {
        m_windowKeys.append(key);
        return m_inner;
    }

    Preferences &m_inner;
    QStringList m_windowKeys;
    std::shared_ptr<Opens> m_opens = std::make_shared<Opens>();
};

TEST_F(LocalStoreOnDiskTest, ListsSurviveARestart)
{
    Device seen = device(QStringLiteral("a"), QStringLiteral("Hall"));
    seen.lastSeenAt = stamp;
    seen.screenType = ScreenType::portrait;
    {
        SqlitePreferences preferences(path());
        LocalStore store(preferences, keys, clock);
        awaitTask(store.upsertDevice(seen));
        awaitTask(
            store.upsertPlaylist(playlist(QStringLiteral("p"), QStringLiteral("Menu du jour"))));
        awaitTask(store.upsertSchedule(schedule(QStringLiteral("a"), {QStringLiteral("p")})));
    }
    SqlitePreferences preferences(path());
    LocalStore store(preferences, keys, clock);
    // lastSeenAt and screenType come back from the file along with id and name.
    EXPECT_EQ(awaitTask(store.loadDevices()), QList<Device>{seen});
    const auto playlists = awaitTask(test::storedProgrammes(store));
    ASSERT_EQ(playlists.size(), 1);
    EXPECT_EQ(playlists[0].toJson(keys),
              playlist(QStringLiteral("p"), QStringLiteral("Menu du jour")).toJson(keys));
    EXPECT_EQ(awaitTask(store.loadSchedules()),
              QList<DeviceSchedule>{schedule(QStringLiteral("a"), {QStringLiteral("p")})});
}

// The players tab checks every player at once and each answer writes the list. The programmes
// are changed on the store's worker thread: there too, changes started together are all kept,
// in the order they were started, and a read started after them sees them.
TEST_F(LocalStoreOnDiskTest, FiftyUpsertsStartedAtOnceLoseNone)
{
    SqlitePreferences preferences(path());
    LocalStore store(preferences, keys, clock);
    // Tasks are kept unawaited, so all of them are started before any is run to its end.
    std::vector<QCoro::Task<>> running;
    QStringList expected;
    // Each i starts a device upsert, two upserts of one programme named A then B, and for i ending
    // in 9 a removal of that programme.
    for (int i = 0; i < 50; ++i) {
        expected.append(QStringLiteral("d%1").arg(i));
        running.push_back(store.upsertDevice(device(expected.last())));
        running.push_back(store.upsertPlaylist(playlist(expected.last(), QStringLiteral("A"))));
        running.push_back(store.upsertPlaylist(playlist(expected.last(), QStringLiteral("B"))));
        if (i % 10 == 9) running.push_back(store.removePlaylist(expected.last()));
    }
    // Started after every change above but before any is awaited, and it must still see all of
    // them.
    QCoro::Task<QList<ProgrammeSummary>> readAfter = store.readProgrammeSummaries(false);
    for (auto &task : running)
        awaitTask(std::move(task));
    EXPECT_EQ(fieldOf(awaitTask(store.loadDevices()), &Device::id), expected);
    QStringList kept = expected;
    // d9, d19, d29, d39 and d49 were removed after their upserts, leaving 45 programmes, each
    // named B since its B upsert was started after its A upsert.
    kept.removeIf([](const QString &id) { return id.endsWith(QLatin1Char('9')); });
    const QList<ProgrammeSummary> programmes = awaitTask(std::move(readAfter));
    EXPECT_EQ(fieldOf(programmes, &ProgrammeSummary::localId), kept);
    EXPECT_EQ(fieldOf(programmes, &ProgrammeSummary::name),
              QStringList(kept.size(), QStringLiteral("B")));
}

// On a database, a send is recorded on the store's worker, and the programmes a send needs are
// read on another thread through a connection of its own.
TEST_F(LocalStoreOnDiskTest, ASendRecordedIsWhatAReaderOnAnotherThreadSees)
{
    SqlitePreferences preferences(path());
    LocalStore store(preferences, keys, clock);
    awaitTask(store.savePlaylists({playlist(QStringLiteral("a"), QStringLiteral("A")),
                                   playlist(QStringLiteral("b"), QStringLiteral("B"))}));
    // z is not stored, so only b comes back as recorded.
    EXPECT_EQ(awaitTask(store.recordPlaylistsSent({QStringLiteral("b"), QStringLiteral("z")},
                                                  QStringLiteral("d1"), QStringLiteral("v2"))),
              QSet<QString>{QStringLiteral("b")});
    // Asked for b then a, so the result is checked in that order.
    const LocalStore::PlaylistsReader read =
        store.playlistsReader({QStringLiteral("b"), QStringLiteral("a")});
    // Written after the reader was made: it reads the store when it runs.
    awaitTask(store.upsertPlaylist(playlist(QStringLiteral("a"), QStringLiteral("A2"))));
    // Run on a pool thread through QtConcurrent; it sees A2, written after the reader was made,
    // and b's recorded version.
    const QList<SavedPlaylist> found = QtConcurrent::run(read).result();
    ASSERT_EQ(fieldOf(found, &SavedPlaylist::name),
              (QStringList{QStringLiteral("B"), QStringLiteral("A2")}));
    EXPECT_EQ(found[0].lastSentVersion, QStringLiteral("v2"));
    EXPECT_EQ(found[1].lastSentVersion, std::nullopt);
}

// On a database, the rename is made on the store's worker and its answer comes back from there.
TEST_F(LocalStoreOnDiskTest, ARenameOnTheWorkerSaysWhetherItFoundTheProgramme)
{
    SqlitePreferences preferences(path());
    LocalStore store(preferences, keys, clock);
    awaitTask(store.savePlaylists({playlist(QStringLiteral("a"), QStringLiteral("A"))}));
    // The rename answers true for a stored id and false for one that is missing, just as on the
    // memory preferences.
    EXPECT_TRUE(awaitTask(store.renamePlaylist(QStringLiteral("a"), QStringLiteral("A2"), stamp)));
    EXPECT_FALSE(awaitTask(store.renamePlaylist(QStringLiteral("z"), QStringLiteral("Z"), stamp)));
    EXPECT_EQ(fieldOf(awaitTask(test::storedProgrammes(store)), &SavedPlaylist::name),
              QStringList{QStringLiteral("A2")});
}

#ifdef Q_OS_UNIX
// A read-only database is read, and its programmes list changed, on the store's worker through a
// read-only connection of its own, as a writable one is: the window never waits on them. Each
// change fails there with the sentence the window's connection says, and changes nothing.
TEST_F(LocalStoreOnDiskTest, AReadOnlyStoreIsReadAndRefusesChangesOnTheWorker)
{
    // When test::rerunBoundByPermissions() returns true, the rest of the body is not run in this
    // process.
    if (test::rerunBoundByPermissions()) return;
    SavedPlaylist stored = playlist(QStringLiteral("a"), QStringLiteral("A"));
    stored.items = {PlaylistItem::meetingRoom(
        keys, {.id = QStringLiteral("r"),
               .meetingRoomCalendarId = QStringLiteral("salle-a@example.org"),
               .meetingRoomLabel = QStringLiteral("Salle A")})};
    {
        SqlitePreferences writable(path());
        LocalStore store(writable, keys, clock);
        awaitTask(store.savePlaylists({stored}));
    }
    // Owner read only, so the next connection opens the database read-only.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner));
    SqlitePreferences database(path());
    ASSERT_TRUE(database.isReadOnly());
    QString said;
    // The window's own connection refuses a write; its message is what every refused change below
    // must carry.
    try {
        database.setString(LocalStore::playlistsKey, QStringLiteral("[]"));
    } catch (const PreferencesError &error) {
        said = error.message();
    }
    ASSERT_TRUE(said.contains(QStringLiteral("lecture seule"))) << said.toStdString();

    // Wrapping the database records which keys the window's connection is asked and on which
    // threads workers open theirs.
    ThreadsNoted preferences(database);
    LocalStore store(preferences, keys, clock);
    const auto names = [&] {
        return fieldOf(awaitTask(store.readProgrammeSummaries(false)), &ProgrammeSummary::name);
    };
    EXPECT_EQ(names(), QStringList{QStringLiteral("A")});
    const QList<AvailabilityRoom> rooms = awaitTask(store.readMeetingRooms());
    ASSERT_EQ(rooms.size(), 1);
    EXPECT_EQ(rooms[0].label, QStringLiteral("Salle A"));
    // Every change to the programmes list, each expected to fail with the same message.
    const std::function<void()> changes[] = {
        [&] {
            awaitTask(store.upsertPlaylist(playlist(QStringLiteral("b"), QStringLiteral("B"))));
        },
        [&] { awaitTask(store.savePlaylists({})); },
        [&] { awaitTask(store.removePlaylist(QStringLiteral("a"))); },
        [&] { awaitTask(store.renamePlaylist(QStringLiteral("a"), QStringLiteral("A2"), stamp)); },
        [&] {
            awaitTask(store.recordPlaylistsSent({QStringLiteral("a")}, QStringLiteral("d"),
                                                QStringLiteral("v")));
        },
    };
    for (const auto &change : changes) {
        try {
            change();
            ADD_FAILURE() << "changed a read-only store";
        } catch (const LocalStoreError &error) {
            EXPECT_EQ(error.message(), said);
        }
    }
    // After all the refusals the stored programme is unchanged.
    EXPECT_EQ(names(), QStringList{QStringLiteral("A")});

    // The programmes key is never asked of the window's connection: reads and refused changes
    // alike go through worker connections.
    EXPECT_FALSE(preferences.windowKeys().contains(LocalStore::playlistsKey))
        << preferences.windowKeys().join(QLatin1Char(' ')).toStdString();
    const QList<QThread *> opened = preferences.workerThreads();
    // The two names() reads and readMeetingRooms open one each, plus one per change: 3 + 5 = 8.
    EXPECT_EQ(opened.size(), qsizetype(3 + std::size(changes)));
    for (QThread *thread : opened)
        EXPECT_NE(thread, QThread::currentThread());
}
#endif

// A real process killed in the middle of its writes, as by a crash or a power cut.
TEST_F(LocalStoreOnDiskTest, AWriterKilledMidLoopLeavesTheLastCommittedList)
{
    QProcess writer;
    // Starts the helper program named by VP_STORE_WRITER on the same database file.
    writer.start(QStringLiteral(VP_STORE_WRITER), {path()});
    ASSERT_TRUE(writer.waitForStarted());
    int lastReported = 0;
    QByteArray pending;
    // Appends the new output and takes each complete line as a number, keeping the last; a partial
    // line stays in pending until its newline arrives.
    auto readReports = [&] {
        pending += writer.readAllStandardOutput();
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            lastReported = pending.left(end).toInt();
        }
    };
    // Waits until 40 has been reported or the writer stops; a stop before that fails with its
    // error output shown.
    while (lastReported < 40 && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(10000);
        readReports();
    }
    ASSERT_GE(lastReported, 40) << writer.readAllStandardError().toStdString();
    // Killed while it keeps writing, so a write may be under way at that moment.
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(10000));
    // Reports that arrived before the process died still count.
    readReports();
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);

    SqlitePreferences preferences(path());
    LocalStore store(preferences, keys, clock);
    const auto devices = awaitTask(store.loadDevices());
    // The write under way when the kill came is either wholly there or wholly absent.
    ASSERT_GE(devices.size(), lastReported);
    ASSERT_LE(devices.size(), lastReported + 1);
    for (qsizetype i = 0; i < devices.size(); ++i) {
        // Ids run from d1 upward with no gap, so no committed write was lost or half applied.
        EXPECT_EQ(devices[i].id, QStringLiteral("d%1").arg(i + 1));
    }
    // The database taken over after the kill still accepts writes and counts them.
    awaitTask(store.upsertDevice(device(QStringLiteral("après"))));
    EXPECT_EQ(awaitTask(store.loadDevices()).size(), devices.size() + 1);
}

} // namespace
} // namespace vp
