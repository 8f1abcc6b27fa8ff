#pragma once

#include <QString>

#include <optional>

namespace vp {

// Where a network ticket printer listens, read from the one line the user types: a host (an IPv4
// or IPv6 address or a host name) and the port of its raw print service.
struct PrinterAddress
{
    // The raw print port of ticket printers.
    static constexpr int kDefaultPort = 9100;

    QString host;
    int port = kDefaultPort;

    // The address typed, blanks around ignored: "host" (port 9100) or "host:port" with a port from
    // 1 to 65535. An IPv6 address alone is that host on port 9100 (its colons are no port), and
    // "[v6]:port" gives the port; none for anything with a space or a "/", an empty host or a bad
    // port. A dotted IPv4 address is read as decimal and kept without leading zeros
    // ("192.168.1.050" is 192.168.1.50); other hosts ending in a number ("192.168.1") are refused.
    static std::optional<PrinterAddress> parse(const QString &text);

    bool operator==(const PrinterAddress &) const = default;
};

} // namespace vp
