#include "services/storage/local_store.h"

#include "config/api_keys.h"
#include "models/modules/availability_rooms.h"
#include "platform/file_failure.h"
#include "platform/worker_job.h"
#include "services/storage/import_journal.h"
#include "utils/json_elements.h"
#include "utils/json_fields.h"
#include "utils/player_address.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <variant>

namespace vp {

namespace {

// How one stored list is read and written, and how its failures name it. Its reading holds
// nothing but values, so that a copy may read a list on a worker thread.
template <typename T> struct ListForm
{
    const QString &key;
    const char *description; // subject of the failure sentence, e.g. "Les écrans enregistrés"
    std::function<T(const Json &)> read;
    std::function<Json(const T &)> write;
};

[[noreturn]] void unreadable(const char *description, const QString &reason)
{
    throw LocalStoreError(QStringLiteral("%1 ne peuvent pas être lus : %2")
                              .arg(QString::fromUtf8(description), reason));
}

// Reads the elements of a stored list one at a time, each handed to `take` and dropped, so that
// a list of thousands of programmes is never held whole as JSON. Fails as the reading of the
// whole text would: an element that cannot be read makes the list unreadable, but a text that is
// not JSON (wherever it breaks) or not a list says so first.
template <typename T, typename Take>
void readElements(const ListForm<T> &form, const std::optional<QByteArray> &text, Take take)
{
    if (!text || text->isEmpty()) return;
    std::optional<QString> failure;
    const json::ElementSink sink = [&](Json &element) {
        if (failure) return true; // the rest is only checked to be JSON
        if (!element.is_object()) {
            failure = QStringLiteral("un élément de la liste n'est pas un objet.");
            return true;
        }
        try {
            take(form.read(element));
        } catch (const JsonTypeError &error) {
            failure = error.message();
        } catch (const Json::exception &) {
            failure = QStringLiteral("un élément de la liste est endommagé.");
        }
        return true;
    };
    const auto parsed = json::parseElements(*text, sink);
    if (!parsed) unreadable(form.description, QStringLiteral("les données sont endommagées."));
    if (!parsed->is_array()) {
        unreadable(form.description, QStringLiteral("les données ne forment pas une liste."));
    }
    if (failure) unreadable(form.description, *failure);
}

template <typename T>
QList<T> parseList(const ListForm<T> &form, const std::optional<QByteArray> &text)
{
    QList<T> list;
    readElements(form, text, [&](T &&entry) { list.append(std::move(entry)); });
    return list;
}

template <typename T>
QList<T> parseList(const ListForm<T> &form, const std::optional<QString> &text)
{
    if (!text) return {};
    return parseList(form, std::optional<QByteArray>(text->toUtf8()));
}

template <typename T> QString encodeList(const ListForm<T> &form, const QList<T> &list)
{
    Json array = Json::array();
    for (const T &entry : list) {
        array.push_back(form.write(entry));
    }
    return QString::fromStdString(array.dump());
}

template <typename T> QList<T> load(Preferences &preferences, const ListForm<T> &form)
{
    return parseList(form, preferences.getUtf8(form.key));
}

// A value, or the French sentence of why it could not be had.
template <typename T> using Outcome = std::variant<T, QString>;

// Whether the stored text of the list can be read; nothing of it is kept.
template <typename T>
std::optional<QString> unreadableReason(const ListForm<T> &form,
                                        const std::optional<QByteArray> &text)
{
    try {
        readElements(form, text, [](T &&) {});
        return std::nullopt;
    } catch (const LocalStoreError &error) {
        return error.message();
    }
}

// One read-change-write step of the list. The stored list is read first, even by a plain save,
// so that an unreadable value fails the write instead of being replaced. `edit` returns false to
// leave the stored value as it is.
template <typename T>
bool change(Preferences &preferences, const ListForm<T> &form,
            const std::function<bool(QList<T> &)> &edit)
{
    return preferences.update(form.key,
                              [&](const std::optional<QString> &current) -> std::optional<QString> {
                                  QList<T> list = parseList(form, current);
                                  if (!edit(list)) return std::nullopt;
                                  return encodeList(form, list);
                              });
}

template <typename T>
void saveAll(Preferences &preferences, const ListForm<T> &form, QList<T> entries)
{
    change<T>(preferences, form, [&](QList<T> &list) {
        list = std::move(entries);
        return true;
    });
}

// Replaces the first entry with the same identifier in place, or appends.
template <typename T, typename IdOf> void upsertInto(QList<T> &list, T entry, IdOf idOf)
{
    const QString id = idOf(entry);
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const T &stored) { return idOf(stored) == id; });
    if (it != list.end()) {
        *it = std::move(entry);
    } else {
        list.append(std::move(entry));
    }
}

template <typename T, typename IdOf> void removeFrom(QList<T> &list, const QString &id, IdOf idOf)
{
    list.removeIf([&](const T &stored) { return idOf(stored) == id; });
}

template <typename T, typename IdOf>
void upsert(Preferences &preferences, const ListForm<T> &form, T entry, IdOf idOf)
{
    change<T>(preferences, form, [&](QList<T> &list) {
        upsertInto(list, std::move(entry), idOf);
        return true;
    });
}

template <typename T, typename IdOf>
void removeAll(Preferences &preferences, const ListForm<T> &form, const QString &id, IdOf idOf)
{
    change<T>(preferences, form, [&](QList<T> &list) {
        removeFrom(list, id, idOf);
        return true;
    });
}

// Runs `work` where no exception may leave (a worker thread): its value, or the French sentence
// of the store's failure.
template <typename Work> auto outcomeOf(Work work) -> Outcome<decltype(work())>
{
    try {
        return work();
    } catch (const UserError &error) {
        return error.message();
    }
}

const QString &playlistId(const SavedPlaylist &playlist)
{
    return playlist.localId;
}
const QString &deviceId(const Device &device)
{
    return device.id;
}
const QString &scheduleDeviceId(const DeviceSchedule &schedule)
{
    return schedule.deviceId;
}

// For reading only, as a worker thread is given it. `now` dates a stored programme that has
// none: the time of the read, taken once.
ListForm<SavedPlaylist> playlistForm(const QDateTime &now)
{
    return {LocalStore::playlistsKey,
            "Les programmes enregistrés",
            [now](const Json &json) { return SavedPlaylist::fromJson(json, now); },
            {}};
}

ListForm<SavedPlaylist> playlistForm(const ApiKeys &keys, const QDateTime &now)
{
    ListForm<SavedPlaylist> form = playlistForm(now);
    form.write = [&keys](const SavedPlaylist &playlist) { return playlist.toJson(keys); };
    return form;
}

ListForm<Device> deviceForm()
{
    return {LocalStore::devicesKey, "Les écrans enregistrés",
            [](const Json &json) { return Device::fromJson(json); },
            [](const Device &device) { return device.toJson(); }};
}

ListForm<DeviceSchedule> scheduleForm(const QDateTime &now)
{
    return {LocalStore::schedulesKey, "Les plannings enregistrés",
            [now](const Json &json) { return DeviceSchedule::fromJson(json, now); },
            [](const DeviceSchedule &schedule) { return schedule.toJson(); }};
}

// Runs one operation of the store, turning the preferences store's own failures into the one
// error type of LocalStore.
template <typename Operation> auto guarded(Operation operation)
{
    try {
        return operation();
    } catch (const PreferencesError &error) {
        throw LocalStoreError(error.message());
    }
}

// The stored value of each list, with the word its set-aside file is named after.
struct ListFile
{
    const QString &key;
    const char *fileWord;
};

const ListFile listFiles[] = {{LocalStore::playlistsKey, "programmes"},
                              {LocalStore::devicesKey, "ecrans"},
                              {LocalStore::schedulesKey, "plannings"}};

// A new file of `folder` for the text of that list, named after it and the time.
QString setAsideName(const QString &folder, const char *word, const QDateTime &when)
{
    const QString stem = QDir(folder).filePath(
        QStringLiteral("%1-illisibles-%2")
            .arg(QLatin1String(word), when.toString(QStringLiteral("yyyy-MM-dd-HH'h'mm'm'ss"))));
    QString path = stem + QStringLiteral(".txt");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("-%1.txt").arg(n);
    return path;
}

// Writes `text` to a new owner-only file at `path` and flushes it to disk; throws on failure,
// leaving no file.
void writeOwnerOnly(const QString &path, const QString &text)
{
    QSaveFile out(path);
    const auto failed = [&out, &path](int systemError) {
        out.cancelWriting();
        throw LocalStoreError(cannotWriteFile(path, systemFailureReason(systemError)));
    };
    clearSystemError();
    if (!out.open(QIODevice::WriteOnly)) failed(lastSystemError());
    // Stored programmes carry service keys.
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        failed(lastSystemError());
    }
    const QByteArray bytes = text.toUtf8();
    if (out.write(bytes) != bytes.size()) failed(lastSystemError());
    clearSystemError();
    if (!out.commit()) {
        throw LocalStoreError(cannotWriteFile(path, systemFailureReason(lastSystemError())));
    }
}

// The changes of the programmes list, each a value handed to the thread that makes it: apply()
// changes the list read from the store and returns false to leave the stored value as it is (it
// runs again, on the list as stored then, when another writer came first); found(), where there
// is one, is what the change gives back, the rest of it being freed where it was made.
struct ReplacePlaylists
{
    QList<SavedPlaylist> playlists;
    bool apply(QList<SavedPlaylist> &list) const
    {
        list = playlists;
        return true;
    }
};

struct UpsertPlaylist
{
    SavedPlaylist playlist;
    bool apply(QList<SavedPlaylist> &list) const
    {
        upsertInto(list, playlist, playlistId);
        return true;
    }
};

struct RemovePlaylist
{
    QString localId;
    bool apply(QList<SavedPlaylist> &list) const
    {
        removeFrom(list, localId, playlistId);
        return true;
    }
};

// Found: whether a programme had that id.
struct RenamePlaylist
{
    QString localId;
    SavedPlaylistChanges changes;
    bool renamed = false;
    bool apply(QList<SavedPlaylist> &list)
    {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const SavedPlaylist &p) { return p.localId == localId; });
        renamed = it != list.end();
        if (renamed) *it = it->copyWith(changes);
        return renamed;
    }
    bool found() const { return renamed; }
};

// Found: the ids recorded.
struct RecordPlaylistsSent
{
    QSet<QString> wanted;
    SavedPlaylistChanges changes;
    QSet<QString> recorded{};
    bool apply(QList<SavedPlaylist> &list)
    {
        recorded.clear();
        for (SavedPlaylist &playlist : list) {
            if (!wanted.contains(playlist.localId)) continue;
            playlist = playlist.copyWith(changes);
            recorded.insert(playlist.localId);
        }
        return !recorded.isEmpty();
    }
    QSet<QString> found() const { return recorded; }
};

// What a change of the list that looks for nothing gives back.
struct Changed
{
};

// What `edit` found once made.
template <typename Edit> auto foundBy(const Edit &edit)
{
    if constexpr (requires { edit.found(); })
        return edit.found();
    else
        return Changed{};
}

template <typename Edit>
auto changeWith(Preferences &preferences, const ApiKeys &keys, const QDateTime &now, Edit &edit)
{
    change<SavedPlaylist>(preferences, playlistForm(keys, now),
                          [&edit](QList<SavedPlaylist> &list) { return edit.apply(list); });
    return foundBy(edit);
}

// One read-change-write step of the programmes list; gives back what `edit` found. Encoding
// thousands of programmes is long: where the preferences give a connection for a worker, the
// step is made on the store's parsing thread through it, after every read and change of the list
// started before, and `edit` is freed there. Otherwise here.
template <typename Edit, typename Found = decltype(foundBy(std::declval<const Edit &>()))>
QCoro::Task<Found> changePlaylists(Preferences &preferences, const ApiKeys &keys,
                                   const Clock &clock, QThreadPool &parsing, Edit edit)
{
    std::shared_ptr<const Preferences::WorkerOpener> opener = preferences.openerForWorker();
    if (!opener)
        co_return guarded([&] { return changeWith(preferences, keys, clock.now(), edit); });
    WorkerJob<Outcome<Found>> changing = onWorker(
        parsing,
        [](const std::shared_ptr<const Preferences::WorkerOpener> &worker, Edit made,
           const ApiKeys &given, const QDateTime &now) {
            return outcomeOf([&] { return changeWith(*worker->open(), given, now, made); });
        },
        std::move(opener), std::move(edit), keys, clock.now());
    Outcome<Found> outcome = co_await changing;
    if (const auto *failure = std::get_if<QString>(&outcome)) throw LocalStoreError(*failure);
    co_return std::get<Found>(std::move(outcome));
}

} // namespace

void LocalStore::PlaylistsSource::read(const std::function<void(SavedPlaylist &&)> &take) const
{
    readElements(playlistForm(now), opener ? opener->open()->getUtf8(playlistsKey) : text, take);
}

LocalStore::PlaylistsSource LocalStore::playlistsSource()
{
    // Read on the worker too, through a connection of its own, where the preferences give one:
    // reading tens of megabytes is itself long. Otherwise read here and parsed there.
    PlaylistsSource source{m_preferences.openerForWorker(), std::nullopt, m_clock.now()};
    if (!source.opener) source.text = guarded([&] { return m_preferences.getUtf8(playlistsKey); });
    return source;
}

// Every operation below but those handed to the parsing thread finishes without waiting: the
// store answers at once, and doing the whole read-change-write without yielding to the event
// loop is what keeps changes of one list from overlapping inside this program (the store's
// transaction covers other programs and the parsing thread's own connection). The changes of
// the programmes list handed over all go to that one thread, which runs them in the order they
// were started.

LocalStore::LocalStore(Preferences &preferences, const ApiKeys &keys, const Clock &clock)
    : m_preferences(preferences), m_keys(keys), m_clock(clock)
{
    m_parsing.setMaxThreadCount(1);
    m_parsing.setExpiryTimeout(-1);
}

LocalStore::~LocalStore()
{
    m_parsing.waitForDone();
}

template <typename Kept, typename Fold, typename Finish, typename... Given>
QCoro::Task<std::invoke_result_t<Finish &, Kept &&>>
LocalStore::foldProgrammesThen(Fold fold, Finish finish, Given... given)
{
    using Made = std::invoke_result_t<Finish &, Kept &&>;
    // The worker's check cannot see the captures of a generic lambda: this one can.
    static_assert(std::is_empty_v<Fold> && std::is_empty_v<Finish>,
                  "a fold captures nothing: what it needs is given");
    PlaylistsSource source = playlistsSource();
    if (source.isEmpty()) co_return finish(Kept{});
    // Nothing of the store is used past this point: the caller may be gone when it is parsed.
    WorkerJob<Outcome<Made>> reading = onWorker(
        m_parsing,
        [](const PlaylistsSource &from, Fold folding, Finish finishing, const Given &...with) {
            return outcomeOf([&] {
                Kept kept{};
                from.read([&](SavedPlaylist &&programme) {
                    folding(kept, std::move(programme), with...);
                });
                return finishing(std::move(kept));
            });
        },
        std::move(source), fold, finish, std::move(given)...);
    Outcome<Made> outcome = co_await reading;
    if (const auto *failure = std::get_if<QString>(&outcome)) throw LocalStoreError(*failure);
    co_return std::get<Made>(std::move(outcome));
}

template <typename Kept, typename Fold, typename... Given>
QCoro::Task<Kept> LocalStore::foldProgrammes(Fold fold, Given... given)
{
    return foldProgrammesThen<Kept>(
        fold, [](Kept &&kept) { return std::move(kept); }, std::move(given)...);
}

LocalStore::PlaylistsReader LocalStore::playlistsReader(QStringList localIds)
{
    return PlaylistsReader(playlistsSource(), std::move(localIds));
}

QList<SavedPlaylist> LocalStore::PlaylistsReader::operator()() const
{
    QHash<QString, SavedPlaylist> found;
    const QSet<QString> wanted(m_localIds.cbegin(), m_localIds.cend());
    guarded([&] {
        m_source.read([&](SavedPlaylist &&playlist) {
            if (wanted.contains(playlist.localId) && !found.contains(playlist.localId))
                found.insert(playlist.localId, std::move(playlist));
        });
    });
    QList<SavedPlaylist> ordered;
    for (const QString &id : m_localIds) {
        const auto it = found.find(id);
        if (it == found.end()) continue;
        ordered.append(std::move(*it));
        found.erase(it);
    }
    return ordered;
}

QCoro::Task<QList<ProgrammeSummary>> LocalStore::readProgrammeSummaries(bool previews)
{
    return foldProgrammes<QList<ProgrammeSummary>>(
        [](QList<ProgrammeSummary> &read, SavedPlaylist &&programme, bool withPreviews) {
            read.append(withPreviews ? ProgrammeSummary::of(programme)
                                     : ProgrammeSummary::named(programme));
        },
        previews);
}

QCoro::Task<std::optional<SavedPlaylist>> LocalStore::readPlaylist(QString localId)
{
    // Every programme is still parsed, so that a list that cannot be read fails here as in
    // every other read; only the one asked for is kept.
    return foldProgrammes<std::optional<SavedPlaylist>>(
        [](std::optional<SavedPlaylist> &found, SavedPlaylist &&programme, const QString &wanted) {
            if (!found && programme.localId == wanted) found = std::move(programme);
        },
        std::move(localId));
}

QCoro::Task<std::optional<SavedPlaylist>> LocalStore::readLastSentTo(QString deviceId)
{
    return foldProgrammes<std::optional<SavedPlaylist>>(
        [](std::optional<SavedPlaylist> &latest, SavedPlaylist &&programme, const QString &player) {
            if (programme.lastSentToDeviceId != player) return;
            // Strictly later: on equal times the first stored stays.
            if (!latest || programme.updatedAt > latest->updatedAt) latest = std::move(programme);
        },
        std::move(deviceId));
}

QCoro::Task<QList<AvailabilityRoom>> LocalStore::readMeetingRooms()
{
    // The meeting-room items of every programme, in order, as one list, the rooms made of them
    // once all are read. Thousands of rooms take a while to make, and their items to free: both
    // on the worker, where the items were made.
    return foldProgrammesThen<SavedPlaylist>(
        [](SavedPlaylist &rooms, SavedPlaylist &&programme) {
            for (PlaylistItem &item : programme.items) {
                if (item.type == PlaylistItemType::meetingRoom) rooms.items.append(std::move(item));
            }
        },
        [](SavedPlaylist &&rooms) {
            QList<SavedPlaylist> read;
            read.append(std::move(rooms));
            return AvailabilityRooms::fromProgrammes(read);
        });
}

QCoro::Task<QSet<QString>> LocalStore::readReferencedMediaNames()
{
    return foldProgrammes<QSet<QString>>([](QSet<QString> &names, SavedPlaylist &&programme) {
        ImportJournal::addReferencedNames(programme, names);
    });
}

QCoro::Task<> LocalStore::savePlaylists(QList<SavedPlaylist> playlists)
{
    QCoro::Task<Changed> changing = changePlaylists(m_preferences, m_keys, m_clock, m_parsing,
                                                    ReplacePlaylists{std::move(playlists)});
    co_await std::move(changing);
}

QCoro::Task<> LocalStore::upsertPlaylist(SavedPlaylist playlist)
{
    QCoro::Task<Changed> changing = changePlaylists(m_preferences, m_keys, m_clock, m_parsing,
                                                    UpsertPlaylist{std::move(playlist)});
    co_await std::move(changing);
}

QCoro::Task<> LocalStore::removePlaylist(QString localId)
{
    QCoro::Task<Changed> changing = changePlaylists(m_preferences, m_keys, m_clock, m_parsing,
                                                    RemovePlaylist{std::move(localId)});
    co_await std::move(changing);
}

QCoro::Task<bool> LocalStore::renamePlaylist(QString localId, QString name, QDateTime now)
{
    RenamePlaylist rename{.localId = std::move(localId),
                          .changes = SavedPlaylistChanges{.name = std::move(name),
                                                          .updatedAt = PreciseDateTime(now)}};
    QCoro::Task<bool> changing =
        changePlaylists(m_preferences, m_keys, m_clock, m_parsing, std::move(rename));
    co_return co_await std::move(changing);
}

QCoro::Task<QSet<QString>> LocalStore::recordPlaylistsSent(QStringList localIds, QString deviceId,
                                                           QString version)
{
    if (localIds.isEmpty()) co_return {};
    RecordPlaylistsSent record{.wanted = QSet<QString>(localIds.cbegin(), localIds.cend()),
                               .changes =
                                   SavedPlaylistChanges{.lastSentToDeviceId = std::move(deviceId),
                                                        .lastSentVersion = std::move(version)}};
    QCoro::Task<QSet<QString>> changing =
        changePlaylists(m_preferences, m_keys, m_clock, m_parsing, std::move(record));
    co_return co_await std::move(changing);
}

QCoro::Task<QList<Device>> LocalStore::loadDevices()
{
    co_return guarded([&] { return load(m_preferences, deviceForm()); });
}

QCoro::Task<> LocalStore::saveDevices(QList<Device> devices)
{
    guarded([&] { saveAll(m_preferences, deviceForm(), std::move(devices)); });
    co_return;
}

QCoro::Task<> LocalStore::upsertDevice(Device device)
{
    guarded([&] { upsert(m_preferences, deviceForm(), std::move(device), deviceId); });
    co_return;
}

QCoro::Task<Device> LocalStore::upsertDeviceByAddress(Device device)
{
    guarded([&] {
        change<Device>(m_preferences, deviceForm(), [&](QList<Device> &list) {
            const auto it = std::find_if(list.begin(), list.end(), [&](const Device &stored) {
                return stored.port == device.port && isSameHost(stored.ip, device.ip);
            });
            if (it == list.end()) {
                list.append(device);
                return true;
            }
            device.id = it->id;
            if (!device.lastSeenAt) device.lastSeenAt = it->lastSeenAt;
            *it = device;
            return true;
        });
    });
    co_return device;
}

QCoro::Task<> LocalStore::removeDevice(QString id)
{
    guarded([&] { removeAll(m_preferences, deviceForm(), id, deviceId); });
    co_return;
}

QCoro::Task<QSet<QString>> LocalStore::updateDevicesLastSeen(QHash<QString, QDateTime> seenAt)
{
    co_return guarded([&] {
        QSet<QString> stored;
        change<Device>(m_preferences, deviceForm(), [&](QList<Device> &list) {
            for (Device &entry : list) {
                const auto seen = seenAt.constFind(entry.id);
                if (seen == seenAt.cend()) continue;
                entry.lastSeenAt = *seen;
                stored.insert(entry.id);
            }
            return !stored.isEmpty();
        });
        return stored;
    });
}

QCoro::Task<QList<DeviceSchedule>> LocalStore::loadSchedules()
{
    co_return guarded([&] { return load(m_preferences, scheduleForm(m_clock.now())); });
}

QCoro::Task<> LocalStore::saveSchedules(QList<DeviceSchedule> schedules)
{
    guarded([&] { saveAll(m_preferences, scheduleForm(m_clock.now()), std::move(schedules)); });
    co_return;
}

QCoro::Task<> LocalStore::upsertSchedule(DeviceSchedule schedule)
{
    guarded([&] {
        upsert(m_preferences, scheduleForm(m_clock.now()), std::move(schedule), scheduleDeviceId);
    });
    co_return;
}

QCoro::Task<std::optional<DeviceSchedule>> LocalStore::loadScheduleForDevice(QString id)
{
    const auto schedules =
        guarded([&] { return load(m_preferences, scheduleForm(m_clock.now())); });
    for (const DeviceSchedule &schedule : schedules) {
        if (schedule.deviceId == id) co_return schedule;
    }
    co_return std::nullopt;
}

std::optional<QString> LocalStore::lastQueueDeviceId()
{
    return guarded([&] { return m_preferences.getString(lastQueueDeviceKey); });
}

void LocalStore::setLastQueueDeviceId(const QString &deviceId)
{
    guarded([&] { m_preferences.setString(lastQueueDeviceKey, deviceId); });
}

namespace {

using TextOf = std::function<std::optional<QByteArray>(const QString &key)>;

// The lists that cannot be read, in the order programmes, players, schedules, each text given by
// `textOf` and dropped before the next is read, its entries checked and not kept. The store's
// own failures (PreferencesError) are not about one list: they go through, as a
// LocalStoreError.
QList<LocalStore::UnreadableList> unreadableOf(const TextOf &textOf, const QDateTime &now)
{
    QList<LocalStore::UnreadableList> found;
    const auto check = [&](const auto &form) {
        const auto reason = unreadableReason(form, guarded([&] { return textOf(form.key); }));
        if (reason) found.append({form.key, *reason});
    };
    check(playlistForm(now));
    check(deviceForm());
    check(scheduleForm(now));
    return found;
}

} // namespace

QCoro::Task<QList<LocalStore::UnreadableList>> LocalStore::findUnreadableLists()
{
    // As the reads of the programmes: read on the worker where the preferences allow it.
    std::shared_ptr<const Preferences::WorkerOpener> opener = m_preferences.openerForWorker();
    QHash<QString, std::optional<QByteArray>> texts;
    if (!opener) {
        guarded([&] {
            for (const QString &key : {playlistsKey, devicesKey, schedulesKey})
                texts.insert(key, m_preferences.getUtf8(key));
        });
    }
    // Nothing of the store is used past this point: the caller may be gone when the lists are
    // parsed.
    WorkerJob<Outcome<QList<UnreadableList>>> checking = onWorker(
        m_parsing,
        [](const std::shared_ptr<const Preferences::WorkerOpener> &worker,
           const QHash<QString, std::optional<QByteArray>> &read, const QDateTime &now) {
            return outcomeOf([&] {
                if (!worker)
                    return unreadableOf([&](const QString &key) { return read.value(key); }, now);
                const std::unique_ptr<Preferences> reader = worker->open();
                return unreadableOf([&](const QString &key) { return reader->getUtf8(key); }, now);
            });
        },
        std::move(opener), std::move(texts), m_clock.now());
    Outcome<QList<UnreadableList>> outcome = co_await checking;
    if (const auto *failure = std::get_if<QString>(&outcome)) throw LocalStoreError(*failure);
    co_return std::get<QList<UnreadableList>>(std::move(outcome));
}

QList<LocalStore::UnreadableList> LocalStore::unreadableListsIn(Preferences &reader,
                                                                const QDateTime &now)
{
    return unreadableOf([&](const QString &key) { return reader.getUtf8(key); }, now);
}

QString LocalStore::setAsideList(const QString &key, const QString &folder)
{
    const auto file = std::find_if(std::begin(listFiles), std::end(listFiles),
                                   [&](const ListFile &entry) { return entry.key == key; });
    if (file == std::end(listFiles)) return {};
    return guarded([&]() -> QString {
        const std::optional<QString> text = m_preferences.getString(key);
        if (!text || text->isEmpty()) return {};
        // Only an unreadable value is set aside.
        const std::optional<QByteArray> bytes = text->toUtf8();
        const std::optional<QString> reason =
            key == playlistsKey ? unreadableReason(playlistForm(m_clock.now()), bytes)
            : key == devicesKey ? unreadableReason(deviceForm(), bytes)
                                : unreadableReason(scheduleForm(m_clock.now()), bytes);
        if (!reason) return {};
        if (!QDir().mkpath(folder)) {
            throw LocalStoreError(cannotWriteFile(folder, systemFailureReason(lastSystemError())));
        }
        const QString path = setAsideName(folder, file->fileWord, m_clock.now());
        writeOwnerOnly(path, *text);
        // Emptied only if it still holds what the file holds: a value written meanwhile by
        // another copy of the program is not lost either.
        const bool emptied = m_preferences.update(
            key, [&](const std::optional<QString> &current) -> std::optional<QString> {
                if (current != text) return std::nullopt;
                return QString();
            });
        if (!emptied) {
            throw LocalStoreError(
                QStringLiteral("La liste a changé pendant sa mise de côté : rien n'a été vidé. "
                               "Sa copie reste dans « %1 ».")
                    .arg(QDir::toNativeSeparators(path)));
        }
        return path;
    });
}

} // namespace vp
