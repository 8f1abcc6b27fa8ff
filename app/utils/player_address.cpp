/*
 * Checks and normalizes the addresses and ports a player is reached at. `dottedParts` is the
 * single parser for dotted IPv4 text, either strict about leading zeros or lenient. The strict
 * form backs `isIpv4Address`, and the lenient form backs `decimalIpv4`, `requestHost` and the
 * comparison key used by `isSameHost`. Host names are checked by pattern, and ports are read from
 * text digit by digit before the range check.
 */
#include "utils/player_address.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace vp {

namespace {

// The four parts of a dotted address of one to three digits each, as numbers.
std::optional<std::array<int, 4>> dottedParts(const QString &text, bool leadingZerosAllowed)
{
    // \z rather than $: $ lets a final line break through.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})\z)"));
    // Only ASCII digits match, so full-width or other Unicode digits are refused before any
    // conversion.
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    std::array<int, 4> parts{};
    for (int i = 0; i < 4; ++i) {
        const QStringView part = match.capturedView(i + 1);
        // In strict mode, "0" is accepted but "00" or "010" is refused.
        if (!leadingZerosAllowed && part.size() > 1 && part.front() == u'0') return std::nullopt;
        // At most three digits, so the conversion cannot overflow. "256" reaches the range check
        // below and is refused.
        parts[static_cast<size_t>(i)] = part.toInt(nullptr, 10);
        if (parts[static_cast<size_t>(i)] > 255) return std::nullopt;
    }
    return parts;
}

QString hostKey(const QString &address)
{
    if (const std::optional<QString> ipv4 = decimalIpv4(address)) return *ipv4;
    QString name = address.toLower();
    if (name.endsWith(u'.')) name.chop(1);
    return name;
}

} // namespace

bool isIpv4Address(const QString &text)
{
    return dottedParts(text, false).has_value();
}

std::optional<QString> decimalIpv4(const QString &text)
{
    const auto parts = dottedParts(text, true);
    if (!parts) return std::nullopt;
    return QStringLiteral("%1.%2.%3.%4")
        .arg((*parts)[0])
        .arg((*parts)[1])
        .arg((*parts)[2])
        .arg((*parts)[3]);
}

bool isHostName(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)"
                       R"((\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\.?\z)"));
    // Digits and dots only would be an IPv4 address, and not a valid one.
    static const QRegularExpression numeric(QStringLiteral(R"(^[0-9.]+$)"));
    // The pattern alone accepts "1.2.3", so the `numeric` check refuses all-digit names. The size
    // check caps the whole name, while the pattern caps each label at 63.
    return text.size() <= 253 && pattern.match(text).hasMatch() && !numeric.match(text).hasMatch();
}

std::optional<QString> requestHost(const QString &address)
{
    // The decimal form is tried first, so a lenient address with leading zeros is sent with them
    // removed, not as a host name.
    if (std::optional<QString> ipv4 = decimalIpv4(address)) return ipv4;
    if (isHostName(address)) return address;
    return std::nullopt;
}

bool isSameHost(const QString &first, const QString &second)
{
    return hostKey(first) == hostKey(second);
}

std::optional<int> readPlayerPort(QStringView text)
{
    QStringView digits = text.trimmed();
    if (digits.startsWith(u'+')) digits = digits.sliced(1);
    if (digits.isEmpty()) return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    // Leading zeros are stripped before the length check, so "000080" reads as 80 instead of being
    // refused for its length.
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.sliced(1);
    // More than five significant digits is out of range whatever they are.
    if (digits.size() > 5) return std::nullopt;
    const int port = digits.toInt();
    if (!isPlayerPort(port)) return std::nullopt;
    return port;
}

} // namespace vp
