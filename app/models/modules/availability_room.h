#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

struct Device;

// A room the availability overview lists, as it is picked: a calendar room (a Google calendar,
// or the address of a Microsoft 365 room with its organisation) or a player room (a door plate,
// the screen of a funeral salon). Its JSON is a record of the overview's settings ("rooms");
// what the overview adds to a listed room later (its arrow, hint and occupant logo) stays on
// the record and is no part of this value.
class AvailabilityRoom
{
  public:
    // The organisation of a Microsoft 365 room: its credentials ("email") and screen key ("key").
    struct Organisation
    {
        QString email;
        QString key;
        bool operator==(const Organisation &) const = default;
    };
    // The player of a player room, as it was when the room was added.
    struct Player
    {
        QString deviceId;
        QString host;
        int port = 0;
        QString screenName;
        bool operator==(const Player &) const = default;
    };

    static QString google() { return QStringLiteral("google"); }
    static QString microsoft() { return QStringLiteral("ms365"); }

    // A calendar room; the organisation is written only for Microsoft 365.
    static AvailabilityRoom calendar(QString label, QString calendarId, QString provider,
                                     std::optional<Organisation> organisation = std::nullopt);
    // The room of a player added while `listed` rooms are listed: a funeral salon is "Salon n",
    // whatever the player's name; an office takes the player's name, or "Bureau n" without one.
    static AvailabilityRoom ofPlayer(const Device &device, const QString &kind, qsizetype listed);

    // A stored record read leniently: none when it is not a map or its "label" is not a text
    // (the overview drops such a record); any other key missing or of another type reads as
    // empty. A record with a "deviceId" or a "host" (not null) is a player room.
    static std::optional<AvailabilityRoom> fromJson(const Json &record);
    // A calendar room: "label", "calendarId", "provider", and "email" and "key" when it has an
    // organisation and is a Microsoft 365 room. A player room: "label", "deviceId", "host",
    // "port", "screenName".
    Json toJson() const;

    bool isMicrosoft() const { return provider == microsoft(); }
    // The grey line under the room's name: its player, or its calendar and provider, asking for
    // a Microsoft 365 room without organisation to be added again.
    QString sourceLine() const;

    bool operator==(const AvailabilityRoom &) const = default;

    QString label;
    // A calendar room's.
    QString calendarId;
    QString provider = google();
    std::optional<Organisation> organisation;
    // A player room's.
    std::optional<Player> player;
};

} // namespace vp
