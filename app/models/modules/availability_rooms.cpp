#include "models/modules/availability_rooms.h"

#include "models/accounts/ms365_connection.h"
#include "utils/player_file_name.h"

#include <QHash>

namespace vp {

std::optional<QString> AvailabilityRooms::text(const Json &room, const char *key)
{
    if (!room.is_object()) return std::nullopt;
    const auto it = room.find(key);
    if (it == room.end() || !it->is_string()) return std::nullopt;
    return json::toQString(it->get_ref<const std::string &>());
}

QList<Json> AvailabilityRooms::read(const Json &settings)
{
    QList<Json> rooms;
    if (!settings.is_object()) return rooms;
    const auto list = settings.find("rooms");
    if (list == settings.end() || !list->is_array()) return rooms;
    for (const Json &room : *list) {
        if (room.is_object() && text(room, "label")) rooms.append(room);
    }
    return rooms;
}

QList<Json> AvailabilityRooms::fromProgrammes(const QList<SavedPlaylist> &programmes)
{
    QStringList order;
    QHash<QString, Json> byCalendar;
    for (const SavedPlaylist &programme : programmes) {
        for (const PlaylistItem &item : programme.items) {
            if (item.type != PlaylistItemType::meetingRoom) continue;
            const QString calendar = item.meetingRoomCalendarId.value_or(QString()).trimmed();
            if (calendar.isEmpty()) continue;
            Json record = Json::object();
            const QString label = item.meetingRoomLabel.value_or(QString()).trimmed();
            record["label"] = json::text(label.isEmpty() ? QStringLiteral("Salle ") +
                                                               QString::number(order.size() + 1)
                                                         : label);
            record["calendarId"] = json::text(calendar);
            const bool microsoft = item.isMicrosoft365MeetingRoom();
            record["provider"] = microsoft ? "ms365" : "google";
            const QString credentials = item.meetingRoomServiceAccountEmail.value_or(QString());
            const QString key = item.meetingRoomServiceAccountKey.value_or(QString());
            if (microsoft && ms365ConnectionIdOf(credentials) && !key.isEmpty()) {
                record["email"] = json::text(credentials);
                record["key"] = json::text(key);
            }
            if (!byCalendar.contains(calendar)) order.append(calendar);
            byCalendar.insert(calendar, std::move(record));
        }
    }
    QList<Json> rooms;
    rooms.reserve(order.size());
    for (const QString &calendar : order)
        rooms.append(byCalendar.value(calendar));
    return rooms;
}

Json AvailabilityRooms::playerRoom(const Device &device, const QString &kind, qsizetype listed)
{
    const QString rank = QString::number(listed + 1);
    QString label;
    if (kind == QLatin1String("funeral")) {
        label = QStringLiteral("Salon ") + rank;
    } else {
        label = device.name.isEmpty() ? QStringLiteral("Bureau ") + rank : device.name;
    }
    Json room = Json::object();
    room["label"] = json::text(label);
    room["deviceId"] = json::text(device.id);
    room["host"] = json::text(device.ip);
    room["port"] = device.port;
    room["screenName"] = json::text(device.name);
    return room;
}

bool AvailabilityRooms::isPlayerRoom(const Json &room)
{
    if (!room.is_object()) return false;
    const auto present = [&room](const char *key) {
        const auto it = room.find(key);
        return it != room.end() && !it->is_null();
    };
    return present("deviceId") || present("host");
}

QString AvailabilityRooms::sourceLine(const Json &room)
{
    if (isPlayerRoom(room)) {
        // A player added without a name is told by its address.
        std::optional<QString> name = text(room, "screenName");
        if (!name || name->isEmpty()) name = text(room, "host");
        return QStringLiteral("écran « ") + name.value_or(QString()) + QStringLiteral(" »");
    }
    const QString calendar = text(room, "calendarId").value_or(QString());
    if (text(room, "provider") != QStringLiteral("ms365"))
        return QStringLiteral("agenda Google · ") + calendar;
    QString line = QStringLiteral("Microsoft 365 · ") + calendar;
    if (!ms365ConnectionIdOf(text(room, "email")))
        line += QStringLiteral(" · organisation à relier (retirez et ajoutez de nouveau la salle)");
    return line;
}

QString AvailabilityRooms::logoName(qint64 setMs, const QString &extension)
{
    return playerFileName(QStringLiteral("occupant_") + QString::number(setMs), extension,
                          QStringLiteral(".png"), true);
}

} // namespace vp
