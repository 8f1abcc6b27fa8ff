/*
 * Parses a typed printer address into a host and a port. It accepts a bare IPv6 address, a
 * bracketed one with an optional port, or a host with an optional trailing port. Anything it
 * cannot split gives no address.
 */
#include "models/printer_address.h"

#include "utils/whole_number.h"

#include <QUrl>

namespace vp {

namespace {

constexpr int kHighestPort = 65535;

// Whether `text` is an IPv6 address as a URL's host would hold it (without brackets).
bool isIpv6(const QString &text)
{
    // Text without a colon, or text already bracketed, is never taken for IPv6, so plain host
    // names skip the URL check.
    if (!text.contains(QLatin1Char(':')) || text.startsWith(QLatin1Char('['))) return false;
    QUrl url;
    url.setHost(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

std::optional<int> portOf(const QString &text)
{
    const std::optional<int> port = readWholeNumber(text);
    // Only 1 to 65535 is a port: "0" and "70000" are rejected.
    if (!port || *port < 1 || *port > kHighestPort) return std::nullopt;
    return port;
}

} // namespace

std::optional<PrinterAddress> PrinterAddress::parse(const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty() || typed.contains(QLatin1Char(' ')) || typed.contains(QLatin1Char('/')))
        return std::nullopt;
    // Split at their last colon, IPv6 addresses would give a wrong host and a wrong port.
    if (isIpv6(typed)) return PrinterAddress{typed, kDefaultPort};
    if (typed.startsWith(QLatin1Char('['))) {
        const qsizetype close = typed.indexOf(QLatin1Char(']'));
        const QString inside = close > 0 ? typed.mid(1, close - 1) : QString();
        if (isIpv6(inside)) {
            const QString rest = typed.mid(close + 1);
            if (rest.isEmpty()) return PrinterAddress{inside, kDefaultPort};
            // After the bracket only a colon may follow: "[::1]:9100" gives ::1 and 9100, while
            // "[::1]x" gives nothing.
            if (!rest.startsWith(QLatin1Char(':'))) return std::nullopt;
            const std::optional<int> port = portOf(rest.mid(1));
            if (!port) return std::nullopt;
            return PrinterAddress{inside, *port};
        }
    }
    const qsizetype colon = typed.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return PrinterAddress{typed, kDefaultPort};
    const QString host = typed.left(colon);
    const std::optional<int> port = portOf(typed.mid(colon + 1));
    // Both halves must be present, so "host:" and ":9100" are rejected, while "host" alone keeps
    // the default port.
    if (host.isEmpty() || !port) return std::nullopt;
    return PrinterAddress{host, *port};
}

} // namespace vp
