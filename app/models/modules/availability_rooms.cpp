/*
 * Reads the rooms an availability overview stores and collects the meeting rooms that saved
 * programmes already use, to offer them as calendar rooms. read filters the raw records with text,
 * the same lenient reader that AvailabilityRoom::fromJson relies on. fromProgrammes turns
 * meeting-room items into calendar rooms, and logoName names an occupant logo file on the player.
 */
#include "models/modules/availability_rooms.h"

#include "models/accounts/ms365_connection.h"
#include "utils/player_file_name.h"

#include <QHash>

#include <utility>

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
        // Records stay raw JSON instead of AvailabilityRoom values, so keys this code does not
        // read, such as the arrow, hint and logo, survive.
        if (room.is_object() && text(room, "label")) rooms.append(room);
    }
    return rooms;
}

QList<AvailabilityRoom> AvailabilityRooms::fromProgrammes(const QList<SavedPlaylist> &programmes)
{
    QStringList order;
    QHash<QString, AvailabilityRoom> byCalendar;
    for (const SavedPlaylist &programme : programmes) {
        for (const PlaylistItem &item : programme.items) {
            if (item.type != PlaylistItemType::meetingRoom) continue;
            const QString calendar = item.meetingRoomCalendarId.value_or(QString()).trimmed();
            if (calendar.isEmpty()) continue;
            const QString label = item.meetingRoomLabel.value_or(QString()).trimmed();
            const bool microsoft = item.isMicrosoft365MeetingRoom();
            const QString credentials = item.meetingRoomServiceAccountEmail.value_or(QString());
            const QString key = item.meetingRoomServiceAccountKey.value_or(QString());
            std::optional<AvailabilityRoom::Organisation> organisation;
            // An organisation needs both a connection found for the credentials and a non-empty
            // key. Otherwise the room is offered without one, and its source line asks for it to
            // be added again.
            if (microsoft && ms365ConnectionIdOf(credentials) && !key.isEmpty())
                organisation = AvailabilityRoom::Organisation{credentials, key};
            AvailabilityRoom room = AvailabilityRoom::calendar(
                label.isEmpty() ? QStringLiteral("Salle ") + QString::number(order.size() + 1)
                                : label,
                calendar, microsoft ? AvailabilityRoom::microsoft() : AvailabilityRoom::google(),
                std::move(organisation));
            // The first item fixes the calendar's place in the list, while insert overwrites the
            // entry each time. So the latest item's name, provider and organisation win.
            if (!byCalendar.contains(calendar)) order.append(calendar);
            byCalendar.insert(calendar, std::move(room));
        }
    }
    QList<AvailabilityRoom> rooms;
    rooms.reserve(order.size());
    for (const QString &calendar : order)
        rooms.append(byCalendar.value(calendar));
    return rooms;
}

QString AvailabilityRooms::logoName(qint64 setMs, const QString &extension)
{
    // The time the logo was chosen goes into the name, so logos chosen at different milliseconds
    // get different names.
    return playerFileName(QStringLiteral("occupant_") + QString::number(setMs), extension,
                          QStringLiteral(".png"), true);
}

} // namespace vp
