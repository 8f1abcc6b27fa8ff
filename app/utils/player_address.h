#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace vp {

// A dotted IPv4 address as a person or a player writes it: four decimal parts of 0 to 255,
// without leading zeros. "127.0.0.010" is refused, as many readers (the system's among them)
// take "010" for octal 8 and would reach another host.
bool isIpv4Address(const QString &text);

// Four groups of one to three ASCII digits, each read as decimal and at most 255, written back
// without leading zeros: "127.0.0.010" gives "127.0.0.10". Older versions stored addresses like
// that; they are read here so that such players keep working.
std::optional<QString> decimalIpv4(const QString &text);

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

// The host a request to a stored address goes to: the address with its parts read as decimal,
// or the host name as it is. Nothing when it is neither.
std::optional<QString> requestHost(const QString &address);

// Whether two stored addresses name the same host: parts compared as numbers, host names
// without regard to case or a final dot.
bool isSameHost(const QString &first, const QString &second);

inline bool isPlayerPort(qint64 port)
{
    return port >= 1 && port <= 65535;
}

// A port written as text (typed, or read from a pairing code): ASCII digits, perhaps a "+" and
// spaces around, with a value from 1 to 65535.
std::optional<int> readPlayerPort(QStringView text);

} // namespace vp
