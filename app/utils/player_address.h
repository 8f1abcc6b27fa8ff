#pragma once

#include <QString>

namespace vp {

// A dotted IPv4 address: four groups of one to three ASCII digits, each at most 255.
bool isIpv4Address(const QString &text);

// A DNS host name ("salle-1.local"): letters, digits and inner hyphens in labels of at most 63
// characters, 253 characters in all; digits and dots alone do not make a host name.
bool isHostName(const QString &text);

// What a player's address may be before it is stored or contacted: an IPv4 address or a host
// name. Anything else (an URL, a path, spaces) could change the meaning of the requests built
// from it.
inline bool isPlayerAddress(const QString &text)
{
    return isIpv4Address(text) || isHostName(text);
}

inline bool isPlayerPort(qint64 port)
{
    return port >= 1 && port <= 65535;
}

} // namespace vp
