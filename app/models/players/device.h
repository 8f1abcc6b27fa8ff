#pragma once

#include "models/players/screen_type.h"
#include "utils/json_fields.h"
#include "utils/precise_date_time.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vp {

// Port of a player's HTTP interface when nothing else is known.
inline constexpr int defaultDevicePort = 8090;

// A player known to this computer, one element of the stored list of players.
// `id`, `ip` and `port` never change once the player is added; the players tab and the player
// detail screen change `name`, `lastSeenAt`, `screenType` and `screenTypePending` in place on
// the record they hold and store it again.
struct Device
{
    QString id{};
    QString name{};
    QString ip{};
    int port = defaultDevicePort;
    std::optional<PreciseDateTime> lastSeenAt{};
    // The shape of its screen, when known.
    std::optional<ScreenType> screenType{};
    // A screen type of a name this program does not know (a newer player's, a hand-edited
    // list's), kept as given so that the record is stored as it was read; none when `screenType`
    // is set.
    std::optional<QString> unknownScreenType{};
    // The type chosen here has not reached the player yet.
    bool screenTypePending = false;

    // Fails with JsonTypeError when "id" is missing or not text, or a known key has the wrong
    // type; an unreadable "lastSeenAt" text only means "never seen".
    static Device fromJson(const Json &json);
    Json toJson() const;

    // The screen type's wire name, known or not; none when the record has no type.
    std::optional<QString> screenTypeWire() const;
    // Sets the screen type from its wire name: a known name as its type, any other text kept as
    // it is, none clearing it.
    void setScreenTypeWire(const std::optional<QString> &wire);

    bool operator==(const Device &) const = default;
};

} // namespace vp
