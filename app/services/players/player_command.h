#pragma once

#include <QString>

namespace vp {

// Remote commands a player obeys.
enum class PlayerCommand {
    play,
    pause,
    rebootApp, // restarts the player software
    clear,
};

inline QString wireName(PlayerCommand command)
{
    switch (command) {
    case PlayerCommand::play:
        return QStringLiteral("play");
    case PlayerCommand::pause:
        return QStringLiteral("pause");
    case PlayerCommand::rebootApp:
        return QStringLiteral("reboot_app");
    case PlayerCommand::clear:
        return QStringLiteral("clear");
    }
    return {};
}

} // namespace vp
