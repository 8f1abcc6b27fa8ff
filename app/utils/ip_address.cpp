/*
 * Parses, converts and classifies IP addresses with POSIX inet_pton and inet_ntop. Every address
 * is held as sixteen IPv6 bytes, with an IPv4 address in its ::ffff: mapped form, plus a flag for
 * the family it came as. toIpv4 reads the last four bytes whenever the prefix is mapped, and
 * isLoopback and isMulticast test that value first. Equality compares the flag too, so ipv4(x)
 * differs from the mapped IPv6 form of x.
 */
#include "utils/ip_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace vp {

namespace {

constexpr IpAddress::Ipv6Bytes kMappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

bool isMapped(const IpAddress::Ipv6Bytes &bytes)
{
    return std::equal(bytes.begin(), bytes.begin() + 12, kMappedPrefix.begin());
}

} // namespace

std::optional<IpAddress> IpAddress::parse(QStringView text)
{
    // The longest IPv6 text, "ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255", is 45 characters.
    if (text.isEmpty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
    // The buffer is zero-filled, and the length check above leaves at least one nul after the
    // copied text.
    char literal[INET6_ADDRSTRLEN] = {};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // inet_pton would stop at a nul and take what comes before it.
        if (c <= u' ' || c > u'~') return std::nullopt;
        literal[i] = char(c);
    }
    in_addr v4{};
    // IPv4 is tried first. The AF_INET form takes only four dotted decimal parts, so "127.1" falls
    // through and then fails as IPv6 too.
    if (inet_pton(AF_INET, literal, &v4) == 1) return ipv4(ntohl(v4.s_addr));
    Ipv6Bytes v6{};
    if (inet_pton(AF_INET6, literal, v6.data()) == 1) return ipv6(v6);
    return std::nullopt;
}

std::optional<IpAddress> IpAddress::fromSocketAddress(const sockaddr *address)
{
    if (!address) return std::nullopt;
    if (address->sa_family == AF_INET) {
        sockaddr_in v4{};
        // The address is copied out rather than cast, so the caller's buffer needs no particular
        // alignment. It must still hold at least a whole sockaddr_in, or a sockaddr_in6 below.
        std::memcpy(&v4, address, sizeof v4);
        return ipv4(ntohl(v4.sin_addr.s_addr));
    }
    if (address->sa_family == AF_INET6) {
        sockaddr_in6 v6{};
        std::memcpy(&v6, address, sizeof v6);
        Ipv6Bytes bytes{};
        std::memcpy(bytes.data(), &v6.sin6_addr, bytes.size());
        return ipv6(bytes);
    }
    return std::nullopt;
}

IpAddress IpAddress::ipv4(quint32 value)
{
    Ipv6Bytes bytes = kMappedPrefix;
    for (int i = 0; i < 4; ++i)
        bytes[size_t(12 + i)] = quint8(value >> (24 - 8 * i));
    return IpAddress(true, bytes);
}

IpAddress IpAddress::ipv6(const Ipv6Bytes &bytes)
{
    return IpAddress(false, bytes);
}

std::optional<quint32> IpAddress::toIpv4() const
{
    // An IPv4 address is kept as it would be mapped.
    if (!isMapped(m_bytes)) return std::nullopt;
    return quint32(m_bytes[12]) << 24 | quint32(m_bytes[13]) << 16 | quint32(m_bytes[14]) << 8 |
           quint32(m_bytes[15]);
}

bool IpAddress::isLoopback() const
{
    if (const std::optional<quint32> v4 = toIpv4()) return (*v4 >> 24) == 127;
    constexpr Ipv6Bytes loopback = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return m_bytes == loopback;
}

bool IpAddress::isMulticast() const
{
    if (const std::optional<quint32> v4 = toIpv4()) return (*v4 >> 28) == 0xE;
    return m_bytes[0] == 0xFF;
}

QString IpAddress::toString() const
{
    char text[INET6_ADDRSTRLEN] = {};
    const bool written = m_isIpv4 ? inet_ntop(AF_INET, m_bytes.data() + 12, text, sizeof text)
                                  : inet_ntop(AF_INET6, m_bytes.data(), text, sizeof text);
    return written ? QString::fromLatin1(text) : QString();
}

} // namespace vp
