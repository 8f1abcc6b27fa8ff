#pragma once

#include "models/accounts/ms365_connection.h"

#include <QString>

#include <optional>

namespace vp {

// The credential text and key a Microsoft 365 room or person calendar is saved with. The meeting
// room and the door sign work it out the same way, from what the organisation picker last
// reported and from what the edited item already carried.
struct Ms365AccountPair
{
    // "ms365site:" followed by the organisation's connection identifier.
    QString credentials;
    // The organisation's screen key, which the players use to read its calendars.
    QString key;

    // The organisation chosen in the picker when it has a screen key; else, when the edited item
    // still names an organisation (`storedConnectionId`, read with ms365ConnectionIdOf and cleared
    // once that organisation is unlinked) and carries a key, the item's own credential text and
    // key as the caller keeps them (trimmed, so the player still reads the text as this service's);
    // else none, and the calendar cannot be saved as a Microsoft 365 one.
    static std::optional<Ms365AccountPair> of(const std::optional<Ms365Connection> &chosen,
                                              const std::optional<QString> &storedConnectionId,
                                              const QString &storedCredentials,
                                              const QString &storedKey);

    bool operator==(const Ms365AccountPair &) const = default;
};

} // namespace vp
