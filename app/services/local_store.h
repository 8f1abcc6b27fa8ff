#pragma once

#include "models/device.h"
#include "models/device_schedule.h"
#include "models/saved_playlist.h"
#include "platform/preferences.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace vp {

struct ApiKeys;

// A stored list that cannot be read (not JSON, not a list of objects, or an entry of the wrong
// form). Its text is a French sentence for the user.
class LocalStoreError : public std::runtime_error
{
  public:
    explicit LocalStoreError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The saved programmes, the known players and their weekly schedules, each list kept as one JSON
// array text under its own preferences key. Nothing is held between calls: every operation reads
// the store, and every change is one read-change-write step of the store, so changes of one list
// never overwrite each other, even when many are started at once or two copies of the program
// run.
//
// A stored list that cannot be read fails every load and every write of that list with a
// LocalStoreError: the stored value is left untouched rather than replaced by a list built from
// nothing, so the user's data can still be rescued.
//
// Failures of the preferences store reach the caller as PreferencesError.
class LocalStore
{
  public:
    static inline const QString playlistsKey = QStringLiteral("vitrel_pannex.playlists.v1");
    static inline const QString devicesKey = QStringLiteral("vitrel_pannex.devices.v1");
    static inline const QString schedulesKey = QStringLiteral("vitrel_pannex.schedules.v1");

    // `keys` are handed to the programme writer (items write the current keys); both must
    // outlive the store.
    LocalStore(Preferences &preferences, const ApiKeys &keys)
        : m_preferences(preferences), m_keys(keys)
    {}

    QCoro::Task<QList<SavedPlaylist>> loadPlaylists();
    QCoro::Task<> savePlaylists(QList<SavedPlaylist> playlists);
    // Replaces the first programme with the same localId in place, or appends it.
    QCoro::Task<> upsertPlaylist(SavedPlaylist playlist);
    // Removes every programme with that localId.
    QCoro::Task<> removePlaylist(QString localId);

    QCoro::Task<QList<Device>> loadDevices();
    QCoro::Task<> saveDevices(QList<Device> devices);
    // Replaces the first player with the same id in place, or appends it.
    QCoro::Task<> upsertDevice(Device device);
    // Removes every player with that id; its schedule stays.
    QCoro::Task<> removeDevice(QString deviceId);
    // Sets only the last-seen time of the stored player with that id, so that a check that
    // answers late neither undoes a rename made meanwhile nor brings back a removed player.
    // Returns false, writing nothing, when the player is no longer stored.
    QCoro::Task<bool> updateDeviceLastSeen(QString deviceId, QDateTime seenAt);

    QCoro::Task<QList<DeviceSchedule>> loadSchedules();
    QCoro::Task<> saveSchedules(QList<DeviceSchedule> schedules);
    // Replaces the first schedule of the same player in place, or appends it.
    QCoro::Task<> upsertSchedule(DeviceSchedule schedule);
    // The first stored schedule of that player, or none.
    QCoro::Task<std::optional<DeviceSchedule>> loadScheduleForDevice(QString deviceId);

  private:
    Preferences &m_preferences;
    const ApiKeys &m_keys;
};

} // namespace vp
