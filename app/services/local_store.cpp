/*
 * Reads and writes three lists (programmes, players and schedules) through Preferences, each
 * stored as one JSON array text under its own key. A ListForm bundles a list's key, its French
 * name for error messages, and its element reader and writer, so the generic helpers work on any
 * list. Every write goes through change, which runs parse, edit and encode inside one
 * Preferences::update call. Every read goes through parseList, which throws LocalStoreError on
 * malformed content.
 */
#include "services/local_store.h"

#include "config/api_keys.h"
#include "utils/json_fields.h"

#include <algorithm>
#include <functional>

namespace vp {

namespace {

// How one stored list is read and written, and how its failures name it.
template <typename T> struct ListForm
{
    // Refers to one of LocalStore's static keys, which live as long as the program, so a form can
    // safely be built for each call.
    const QString &key;
    const char *description; // subject of the failure sentence, e.g. "Les écrans enregistrés"
    std::function<T(const Json &)> read;
    std::function<Json(const T &)> write;
};

// Every read failure ends here with the list's name as subject, e.g. "Les écrans enregistrés ne
// peuvent pas être lus : …".
[[noreturn]] void unreadable(const char *description, const QString &reason)
{
    throw LocalStoreError(QStringLiteral("%1 ne peuvent pas être lus : %2")
                              .arg(QString::fromUtf8(description), reason));
}

template <typename T>
QList<T> parseList(const ListForm<T> &form, const std::optional<QString> &text)
{
    // An absent or empty stored value reads as an empty list, so a first run needs no setup.
    if (!text || text->isEmpty()) return {};
    const auto parsed = json::parse(text->toUtf8());
    if (!parsed) unreadable(form.description, QStringLiteral("les données sont endommagées."));
    if (!parsed->is_array()) {
        unreadable(form.description, QStringLiteral("les données ne forment pas une liste."));
    }
    QList<T> list;
    list.reserve(static_cast<qsizetype>(parsed->size()));
    // One bad element fails the whole list instead of being skipped, so a later write cannot
    // silently drop it.
    for (const Json &element : *parsed) {
        if (!element.is_object()) {
            unreadable(form.description,
                       QStringLiteral("un élément de la liste n'est pas un objet."));
        }
        // A JsonTypeError keeps its own message; any other exception from the JSON library gets a
        // generic sentence.
        try {
            list.append(form.read(element));
        } catch (const JsonTypeError &error) {
            unreadable(form.description, error.message());
        } catch (const Json::exception &) {
            unreadable(form.description, QStringLiteral("un élément de la liste est endommagé."));
        }
    }
    return list;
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
    return parseList(form, preferences.getString(form.key));
}

// One read-change-write step of the list. The stored list is read first, even by a plain save,
// so that an unreadable value fails the write instead of being replaced. `edit` returns false to
// leave the stored value as it is.
template <typename T>
bool change(Preferences &preferences, const ListForm<T> &form,
            const std::function<bool(QList<T> &)> &edit)
{
    // update receives the current stored text and stores the text the lambda returns; returning
    // nullopt asks it to keep the value. A LocalStoreError raised while parsing leaves the lambda
    // before anything is returned.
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
template <typename T, typename IdOf>
void upsert(Preferences &preferences, const ListForm<T> &form, T entry, IdOf idOf)
{
    change<T>(preferences, form, [&](QList<T> &list) {
        // Only the first entry with a matching id is replaced; later duplicates with the same id
        // stay as they are.
        const QString id = idOf(entry);
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const T &stored) { return idOf(stored) == id; });
        if (it != list.end()) {
            *it = std::move(entry);
        } else {
            list.append(std::move(entry));
        }
        return true;
    });
}

template <typename T, typename IdOf>
void removeAll(Preferences &preferences, const ListForm<T> &form, const QString &id, IdOf idOf)
{
    change<T>(preferences, form, [&](QList<T> &list) {
        // Every entry with that id is removed, duplicates included; an id that is not present
        // still rewrites the same list.
        list.removeIf([&](const T &stored) { return idOf(stored) == id; });
        return true;
    });
}

// Identifier accessors for upsert and removeAll. Schedules are keyed by their player's id, so
// upsertSchedule replaces that player's schedule.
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

// The programme writer needs the current API keys and captures them by reference, so a form must
// not outlive the LocalStore call that builds it.
ListForm<SavedPlaylist> playlistForm(const ApiKeys &keys)
{
    return {LocalStore::playlistsKey, "Les programmes enregistrés",
            [](const Json &json) { return SavedPlaylist::fromJson(json); },
            [&keys](const SavedPlaylist &playlist) { return playlist.toJson(keys); }};
}

ListForm<Device> deviceForm()
{
    return {LocalStore::devicesKey, "Les écrans enregistrés",
            [](const Json &json) { return Device::fromJson(json); },
            [](const Device &device) { return device.toJson(); }};
}

ListForm<DeviceSchedule> scheduleForm()
{
    return {LocalStore::schedulesKey, "Les plannings enregistrés",
            [](const Json &json) { return DeviceSchedule::fromJson(json); },
            [](const DeviceSchedule &schedule) { return schedule.toJson(); }};
}

} // namespace

// Every operation below finishes without waiting: the store answers at once, and doing the whole
// read-change-write without yielding to the event loop is what keeps changes of one list from
// overlapping inside this program (the store's transaction covers other programs).

QCoro::Task<QList<SavedPlaylist>> LocalStore::loadPlaylists()
{
    co_return load(m_preferences, playlistForm(m_keys));
}

QCoro::Task<> LocalStore::savePlaylists(QList<SavedPlaylist> playlists)
{
    saveAll(m_preferences, playlistForm(m_keys), std::move(playlists));
    co_return;
}

QCoro::Task<> LocalStore::upsertPlaylist(SavedPlaylist playlist)
{
    upsert(m_preferences, playlistForm(m_keys), std::move(playlist), playlistId);
    co_return;
}

QCoro::Task<> LocalStore::removePlaylist(QString localId)
{
    removeAll(m_preferences, playlistForm(m_keys), localId, playlistId);
    co_return;
}

QCoro::Task<QList<Device>> LocalStore::loadDevices()
{
    co_return load(m_preferences, deviceForm());
}

QCoro::Task<> LocalStore::saveDevices(QList<Device> devices)
{
    saveAll(m_preferences, deviceForm(), std::move(devices));
    co_return;
}

QCoro::Task<> LocalStore::upsertDevice(Device device)
{
    upsert(m_preferences, deviceForm(), std::move(device), deviceId);
    co_return;
}

QCoro::Task<> LocalStore::removeDevice(QString id)
{
    removeAll(m_preferences, deviceForm(), id, deviceId);
    co_return;
}

QCoro::Task<bool> LocalStore::updateDeviceLastSeen(QString id, QDateTime seenAt)
{
    // The edit declines when the id is gone, so the stored list is left as it is. Only the match's
    // lastSeenAt changes, which keeps any rename stored meanwhile.
    co_return change<Device>(m_preferences, deviceForm(), [&](QList<Device> &list) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const Device &entry) { return entry.id == id; });
        if (it == list.end()) return false;
        it->lastSeenAt = seenAt;
        return true;
    });
}

QCoro::Task<QList<DeviceSchedule>> LocalStore::loadSchedules()
{
    co_return load(m_preferences, scheduleForm());
}

QCoro::Task<> LocalStore::saveSchedules(QList<DeviceSchedule> schedules)
{
    saveAll(m_preferences, scheduleForm(), std::move(schedules));
    co_return;
}

QCoro::Task<> LocalStore::upsertSchedule(DeviceSchedule schedule)
{
    upsert(m_preferences, scheduleForm(), std::move(schedule), scheduleDeviceId);
    co_return;
}

QCoro::Task<std::optional<DeviceSchedule>> LocalStore::loadScheduleForDevice(QString id)
{
    // Reads and parses the whole schedule list, so an unreadable list throws even when only one
    // player is wanted; the first match wins.
    const auto schedules = load(m_preferences, scheduleForm());
    for (const DeviceSchedule &schedule : schedules) {
        if (schedule.deviceId == id) co_return schedule;
    }
    co_return std::nullopt;
}

} // namespace vp
