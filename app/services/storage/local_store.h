#pragma once

#include "utils/json_fields.h"
#include "utils/user_error.h"

#include "models/modules/availability_room.h"
#include "models/players/device.h"
#include "models/players/device_schedule.h"
#include "models/programme_summary.h"
#include "models/saved_playlist.h"
#include "platform/clock.h"
#include "platform/preferences.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vp {

struct ApiKeys;

// A stored list that cannot be read (not JSON, not a list of objects, or an entry of the wrong
// form). Its text is a French sentence for the user.
class LocalStoreError : public UserError
{
  public:
    using UserError::UserError;
};

// The saved programmes, the known players and their weekly schedules, each list kept as one JSON
// array text under its own preferences key. Nothing is held between calls: every operation reads
// the store, and every change is one read-change-write step of the store, so changes of one list
// never overwrite each other, even when many are started at once or two copies of the program
// run.
//
// A stored list that cannot be read fails every load and every write of that list with a
// LocalStoreError: the stored value is left untouched rather than replaced by a list built from
// nothing, so the user's data can still be rescued (see setAsideList).
//
// Failures of the preferences store reach the caller as a LocalStoreError too, with the store's
// French sentence: callers catch one type.
class LocalStore
{
  public:
    static inline const QString playlistsKey = QStringLiteral("vitrel_pannex.playlists.v1");
    static inline const QString devicesKey = QStringLiteral("vitrel_pannex.devices.v1");
    static inline const QString schedulesKey = QStringLiteral("vitrel_pannex.schedules.v1");
    // The player whose queue console was shown last.
    static inline const QString lastQueueDeviceKey =
        QStringLiteral("vitrel_pannex.queue_agent.last_device");

    // A stored list that cannot be read, as found by findUnreadableLists.
    struct UnreadableList
    {
        QString key;
        QString message; // the French sentence of the load's failure
    };

    // `keys` are handed to the programme writer (items write the current keys); `clock` dates a
    // stored programme that has no date. All three must outlive the store.
    LocalStore(Preferences &preferences, const ApiKeys &keys, const Clock &clock);
    // Waits for a list being parsed.
    ~LocalStore();

    // The reads below parse every stored programme on the store's worker thread, read there
    // through a connection of its own where the preferences give one (else read here), the long
    // part with thousands of programmes, while the window goes on answering. Each programme is
    // dropped once what the read keeps of it is taken: the programmes are never held together.
    // A list that cannot be read fails each of them with a LocalStoreError. Unlike the other
    // operations they wait, so they are not for a read-change-write step.
    //
    // The summaries of every stored programme, in the store's order (`previews`: with them, as
    // ProgrammeSummary::of makes them, else as `named` does).
    QCoro::Task<QList<ProgrammeSummary>> readProgrammeSummaries(bool previews);
    // The first stored programme with that localId; none when none has it.
    QCoro::Task<std::optional<SavedPlaylist>> readPlaylist(QString localId);
    // The programme last sent to player `deviceId`: of those whose last send went to it, the
    // latest changed, the first stored on equal times; none when none went to it.
    QCoro::Task<std::optional<SavedPlaylist>> readLastSentTo(QString deviceId);
    // The meeting rooms set up in the stored programmes, as AvailabilityRooms::fromProgrammes
    // gives them; only the meeting-room items are kept as the programmes are read, and the rooms
    // are made of them on the worker, where the items are freed.
    QCoro::Task<QList<AvailabilityRoom>> readMeetingRooms();
    // The file name of every path the stored programmes may refer to a media file by (as
    // ImportJournal::addReferencedNames gives them).
    QCoro::Task<QSet<QString>> readReferencedMediaNames();

  private:
    // Where the programmes are read from on a worker thread: a connection of the worker's own,
    // or the text read beforehand. A value, copied to the worker.
    struct PlaylistsSource
    {
        std::shared_ptr<const Preferences::WorkerOpener> opener;
        std::optional<QByteArray> text;
        QDateTime now;

        // Nothing to read: no worker connection and no stored text.
        bool isEmpty() const { return !opener && (!text || text->isEmpty()); }
        // Reads and parses every stored programme on the calling thread, each handed to `take`.
        // Throws as a load fails.
        void read(const std::function<void(SavedPlaylist &&)> &take) const;
    };

  public:
    // The work that reads the stored programmes with some localIds, in the order of those ids
    // (the first stored with each id), leaving out those no longer stored, for a worker thread
    // that needs them as they are when it runs (the manifest of a send). A value: it holds
    // nothing of the store, and reads through a connection of its own where the preferences give
    // one, otherwise from the text read when it was made. Fails with a LocalStoreError as a load
    // does.
    class PlaylistsReader
    {
      public:
        QList<SavedPlaylist> operator()() const;

      private:
        friend class LocalStore;
        PlaylistsReader(PlaylistsSource source, QStringList localIds)
            : m_source(std::move(source)), m_localIds(std::move(localIds))
        {}

        PlaylistsSource m_source;
        QStringList m_localIds;
    };
    PlaylistsReader playlistsReader(QStringList localIds);
    QCoro::Task<> savePlaylists(QList<SavedPlaylist> playlists);
    // Replaces the first programme with the same localId in place, or appends it.
    QCoro::Task<> upsertPlaylist(SavedPlaylist playlist);
    // Removes every programme with that localId.
    QCoro::Task<> removePlaylist(QString localId);
    // Gives the first programme with that localId the name `name` and the date `now`, in one
    // read-change-write of the list on the worker, so that what was changed in it meanwhile is
    // kept. Returns false, writing nothing, when no programme has that id.
    QCoro::Task<bool> renamePlaylist(QString localId, QString name, QDateTime now);
    // Records one send of the programmes named to player `deviceId`: each stored one takes that
    // player and manifest `version` as its last send, its date unchanged, all in one
    // read-change-write of the list on the worker. Returns the ids recorded; those no longer
    // stored are skipped, and nothing is written when none is stored.
    QCoro::Task<QSet<QString>> recordPlaylistsSent(QStringList localIds, QString deviceId,
                                                   QString version);

    QCoro::Task<QList<Device>> loadDevices();
    QCoro::Task<> saveDevices(QList<Device> devices);
    // Replaces the first player with the same id in place, or appends it.
    QCoro::Task<> upsertDevice(Device device);
    // Stores a player that came without an identifier of its own (typed, or a code or an
    // announcement without one): a stored player at the same address and port is that player,
    // and takes the new name and screen type while keeping its id. Returns the record stored.
    QCoro::Task<Device> upsertDeviceByAddress(Device device);
    // Removes every player with that id; its schedule stays.
    QCoro::Task<> removeDevice(QString deviceId);
    // Sets only the last-seen times of the stored players named, in one write, so that checks
    // that answer late neither undo a rename made meanwhile nor bring back a removed player.
    // Returns the ids that are stored; writes nothing when none is.
    QCoro::Task<QSet<QString>> updateDevicesLastSeen(QHash<QString, QDateTime> seenAt);

    QCoro::Task<QList<DeviceSchedule>> loadSchedules();
    QCoro::Task<> saveSchedules(QList<DeviceSchedule> schedules);
    // Replaces the first schedule of the same player in place, or appends it.
    QCoro::Task<> upsertSchedule(DeviceSchedule schedule);
    // The first stored schedule of that player, or none.
    QCoro::Task<std::optional<DeviceSchedule>> loadScheduleForDevice(QString deviceId);

    // The id of the player whose queue console was shown last, or none. Answers at once.
    std::optional<QString> lastQueueDeviceId();
    void setLastQueueDeviceId(const QString &deviceId);

    // The lists of the store that cannot be read, in the order programmes, players, schedules.
    // Fails with a LocalStoreError only when the store itself cannot be read. The lists are
    // read and checked on a worker thread, one after the other, none of their entries kept.
    QCoro::Task<QList<UnreadableList>> findUnreadableLists();
    // The same lists, read from `reader` and parsed on the calling thread, any thread that
    // `reader` may be used on; `now` dates the programmes stored without a date. Fails with a
    // LocalStoreError only when `reader` cannot be read.
    static QList<UnreadableList> unreadableListsIn(Preferences &reader, const QDateTime &now);
    // The time the store dates undated programmes with.
    QDateTime now() const { return m_clock.now(); }

    // Rescues an unreadable list so the user can go on: its stored text is written, as it is,
    // to a new owner-only file in `folder` whose name says which list and when (the clock's
    // time), and only once that file is safely on disk is the list emptied in the store. A list
    // that can be read, or that changed since, is left alone. Returns the new file's path, or an
    // empty text when there was nothing to set aside. Fails with a LocalStoreError, the stored
    // value unchanged.
    QString setAsideList(const QString &key, const QString &folder);

  private:
    PlaylistsSource playlistsSource();
    // Every stored programme handed in turn, on the worker, to `fold` with what is kept so far
    // (a `Kept` made empty there) and `given`; once all are read, `finish` makes there what is
    // given back of what was kept, which is freed there too. Neither captures anything: what
    // `fold` needs is `given`, handed to the worker with it.
    template <typename Kept, typename Fold, typename Finish, typename... Given>
    QCoro::Task<std::invoke_result_t<Finish &, Kept &&>>
    foldProgrammesThen(Fold fold, Finish finish, Given... given);
    // The same, giving back what is kept as it is.
    template <typename Kept, typename Fold, typename... Given>
    QCoro::Task<Kept> foldProgrammes(Fold fold, Given... given);

    Preferences &m_preferences;
    const ApiKeys &m_keys;
    const Clock &m_clock;
    // The one thread the lists are parsed, and the programmes changed, on, in turn. Thousands of
    // programmes take hundreds of megabytes: parsed always on the same thread, the next read
    // reuses the memory the last one gave back, where another thread of a shared pool would take
    // fresh memory from the system and wait on its page faults, three to four times as long.
    QThreadPool m_parsing;
};

} // namespace vp
