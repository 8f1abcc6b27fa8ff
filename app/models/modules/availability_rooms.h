#pragma once

#include "models/modules/availability_room.h"
#include "models/saved_playlist.h"
#include "utils/json_fields.h"

#include <QList>
#include <QString>

#include <optional>

namespace vp {

// The rooms of an availability overview: the records of its settings map ("rooms") and the
// meeting rooms the stored programmes offer. A room is a player room (a door plate or a funeral
// salon) when it has a "deviceId" or a "host", and a calendar room otherwise (AvailabilityRoom).
struct AvailabilityRooms
{
    // The stored rooms: each map whose "label" is a text, in order; anything else is dropped.
    static QList<Json> read(const Json &settings);

    // The meeting rooms set up in `programmes`, each calendar (trimmed) once at the place of its
    // first item, described by its latest item: its trimmed name, else "Salle " and the count
    // of calendars collected before it plus one; its provider; and for Microsoft 365 its
    // credentials, only when they name an organisation and carry a key.
    static QList<AvailabilityRoom> fromProgrammes(const QList<SavedPlaylist> &programmes);

    // The name of an occupant logo on the player: "occupant_", the time it was chosen and the
    // picked file's extension in lower case when it is a plain one (a dot and 1 to 4 letters or
    // digits), else ".png".
    static QString logoName(qint64 setMs, const QString &extension);

    // The text under `key`, or none when absent or not a text.
    static std::optional<QString> text(const Json &room, const char *key);
};

} // namespace vp
