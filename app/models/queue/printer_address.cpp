#include "models/queue/printer_address.h"

#include "utils/player_address.h"
#include "utils/whole_number.h"

#include <QUrl>

#include <algorithm>

namespace vp {

namespace {

constexpr int kHighestPort = 65535;

// Whether `text` is an IPv6 address as a URL's host would hold it (without brackets).
bool isIpv6(const QString &text)
{
    if (!text.contains(QLatin1Char(':')) || text.startsWith(QLatin1Char('['))) return false;
    QUrl url;
    url.setHost(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

std::optional<int> portOf(const QString &text)
{
    const std::optional<int> port = readWholeNumber(text);
    if (!port || *port < 1 || *port > kHighestPort) return std::nullopt;
    return port;
}

// The host to connect to. The system's resolver reads "192.168.1.050" as octal (192.168.1.40),
// "192.168.1" or "0x7f.0.0.1" as addresses of its own making: a host that ends in a number is an
// IPv4 address of four decimal parts, read here as the user means it, or nothing.
std::optional<QString> hostOf(const QString &text)
{
    if (const std::optional<QString> decimal = decimalIpv4(text)) return decimal;
    QString name = text;
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);
    const QString last = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    const bool numeric = !last.isEmpty() && std::all_of(last.begin(), last.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (numeric) return std::nullopt;
    return text;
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
            if (!rest.startsWith(QLatin1Char(':'))) return std::nullopt;
            const std::optional<int> port = portOf(rest.mid(1));
            if (!port) return std::nullopt;
            return PrinterAddress{inside, *port};
        }
    }
    const qsizetype colon = typed.lastIndexOf(QLatin1Char(':'));
    const QString host = colon < 0 ? typed : typed.left(colon);
    const std::optional<int> port = colon < 0 ? kDefaultPort : portOf(typed.mid(colon + 1));
    const std::optional<QString> reached = host.isEmpty() ? std::nullopt : hostOf(host);
    if (!reached || !port) return std::nullopt;
    return PrinterAddress{*reached, *port};
}

} // namespace vp
