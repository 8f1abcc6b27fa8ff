#pragma once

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
    // Wire name of the screen type (see ScreenType), kept as given even when we do not know it.
    std::optional<QString> screenType{};
    // The type chosen here has not reached the player yet.
    bool screenTypePending = false;

    // Fails with JsonTypeError when "id" is missing or not text, or a known key has the wrong
    // type; an unreadable "lastSeenAt" text only means "never seen".
    static Device fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Device &) const = default;
};

} // namespace vp
