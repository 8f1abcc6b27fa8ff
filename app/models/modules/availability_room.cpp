/*
 * Builds, stores and describes the rooms of the availability overview. A room is made by calendar
 * or ofPlayer when it is picked, written by toJson into the overview's settings, and read back by
 * fromJson, which reads texts leniently through AvailabilityRooms::text. sourceLine turns either
 * kind into the grey line shown under the room's name. The player and calendar branches exclude
 * each other in both directions: a written player room carries no calendar keys, and a calendar
 * room carries no player keys.
 */
#include "models/modules/availability_room.h"

#include "models/accounts/ms365_connection.h"
#include "models/modules/availability_rooms.h"
#include "models/players/device.h"

#include <utility>

namespace vp {

namespace {

std::optional<QString> textAt(const Json &record, const char *key)
{
    return AvailabilityRooms::text(record, key);
}

// True when the key exists with any non-null value, whatever its type, so a "deviceId" or "host"
// stored as null does not make the record a player room.
bool present(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    return value && !value->is_null();
}

} // namespace

AvailabilityRoom AvailabilityRoom::calendar(QString label, QString calendarId, QString provider,
                                            std::optional<Organisation> organisation)
{
    AvailabilityRoom room;
    room.label = std::move(label);
    room.calendarId = std::move(calendarId);
    room.provider = std::move(provider);
    room.organisation = std::move(organisation);
    return room;
}

AvailabilityRoom AvailabilityRoom::ofPlayer(const Device &device, const QString &kind,
                                            qsizetype listed)
{
    // The rank is one past the rooms already listed: with 2 rooms listed, the new one is "Salon
    // 3", or "Bureau 3" for an unnamed office player.
    const QString rank = QString::number(listed + 1);
    AvailabilityRoom room;
    if (kind == QLatin1String("funeral")) {
        room.label = QStringLiteral("Salon ") + rank;
    } else {
        room.label = device.name.isEmpty() ? QStringLiteral("Bureau ") + rank : device.name;
    }
    room.player = Player{device.id, device.ip, device.port, device.name};
    return room;
}

std::optional<AvailabilityRoom> AvailabilityRoom::fromJson(const Json &record)
{
    if (!record.is_object()) return std::nullopt;
    std::optional<QString> label = textAt(record, "label");
    if (!label) return std::nullopt;
    AvailabilityRoom room;
    room.label = std::move(*label);
    // The player keys are tested before any calendar key is read, so a record holding both is a
    // player room and its calendar keys are ignored.
    if (present(record, "deviceId") || present(record, "host")) {
        const Json *port = json::find(record, "port");
        // Missing or wrongly typed player fields become empty texts and port 0 instead of dropping
        // the room.
        room.player = Player{textAt(record, "deviceId").value_or(QString()),
                             textAt(record, "host").value_or(QString()),
                             port && port->is_number() ? json::numberToInteger<int>(*port) : 0,
                             textAt(record, "screenName").value_or(QString())};
        return room;
    }
    room.calendarId = textAt(record, "calendarId").value_or(QString());
    // A record without a text provider counts as Google, the same default the type itself has.
    room.provider = textAt(record, "provider").value_or(google());
    if (std::optional<QString> email = textAt(record, "email"))
        room.organisation =
            Organisation{std::move(*email), textAt(record, "key").value_or(QString())};
    return room;
}

Json AvailabilityRoom::toJson() const
{
    Json record = Json::object();
    record["label"] = json::text(label);
    if (player) {
        record["deviceId"] = json::text(player->deviceId);
        record["host"] = json::text(player->host);
        record["port"] = player->port;
        record["screenName"] = json::text(player->screenName);
        return record;
    }
    record["calendarId"] = json::text(calendarId);
    record["provider"] = json::text(provider);
    // An organisation held by a Google room is not written, so it is gone after a write and a
    // read.
    if (isMicrosoft() && organisation) {
        record["email"] = json::text(organisation->email);
        record["key"] = json::text(organisation->key);
    }
    return record;
}

QString AvailabilityRoom::sourceLine() const
{
    if (player) {
        // A player added without a name is told by its address.
        const QString &name = player->screenName.isEmpty() ? player->host : player->screenName;
        return QStringLiteral("écran « ") + name + QStringLiteral(" »");
    }
    if (!isMicrosoft()) return QStringLiteral("agenda Google · ") + calendarId;
    QString line = QStringLiteral("Microsoft 365 · ") + calendarId;
    // The reminder is added when the room has no organisation, or when ms365ConnectionIdOf gives
    // nothing for the organisation's email.
    if (!organisation || !ms365ConnectionIdOf(organisation->email))
        line += QStringLiteral(" · organisation à relier (retirez et ajoutez de nouveau la salle)");
    return line;
}

} // namespace vp
