#pragma once

#include "models/players/device.h"
#include "models/saved_playlist.h"
#include "utils/json_fields.h"

#include <QList>
#include <QString>

#include <optional>

namespace vp {

// The rooms of an availability overview as records of its settings map ("rooms"): where they
// come from and how a row describes them. A room is a player room (a door plate or a funeral
// salon) when it has a "deviceId" or a "host", and a calendar room otherwise.
struct AvailabilityRooms
{
    // The stored rooms: each map whose "label" is a text, in order; anything else is dropped.
    static QList<Json> read(const Json &settings);

    // The meeting rooms set up in `programmes`, each calendar (trimmed) once at the place of its
    // first item, described by its latest item: its trimmed name, else "Salle " and the count
    // of calendars collected before it plus one; its provider; and for Microsoft 365 its
    // credentials, only when they name an organisation and carry a key.
    static QList<Json> fromProgrammes(const QList<SavedPlaylist> &programmes);

    // The room of a player added while `listed` rooms are listed: a funeral salon is "Salon n",
    // whatever the player's name; an office takes the player's name, or "Bureau n" without one.
    static Json playerRoom(const Device &device, const QString &kind, qsizetype listed);

    static bool isPlayerRoom(const Json &room);

    // The grey line under a room's name: its player, or its calendar and provider, asking for a
    // Microsoft 365 room without organisation to be added again.
    static QString sourceLine(const Json &room);

    // The name of an occupant logo on the player: "occupant_", the time it was chosen and the
    // picked file's extension in lower case when it is a plain one (a dot and 1 to 4 letters or
    // digits), else ".png".
    static QString logoName(qint64 setMs, const QString &extension);

    // The text under `key`, or none when absent or not a text.
    static std::optional<QString> text(const Json &room, const char *key);
};

} // namespace vp
