#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

struct sockaddr;

namespace vp {

// An IPv4 or IPv6 address. An IPv6 address that maps an IPv4 one (::ffff:a.b.c.d) is judged by
// its IPv4 part: it is loopback, multicast or public as that address is.
class IpAddress
{
  public:
    using Ipv6Bytes = std::array<quint8, 16>;

    // A strict literal, nothing around it: four decimal numbers for IPv4 ("127.0.0.1"), the
    // usual text for IPv6 ("::1", "::ffff:127.0.0.1"). None for anything else, short or octal
    // IPv4 forms ("127.1"), a scope ("fe80::1%eth0"), brackets or blanks included.
    static std::optional<IpAddress> parse(QStringView text);
    // The address of an AF_INET or AF_INET6 socket address; none for any other family.
    static std::optional<IpAddress> fromSocketAddress(const sockaddr *address);
    // The IPv4 address whose value, in host order, is `value` (0x7F000001 is 127.0.0.1).
    static IpAddress ipv4(quint32 value);
    static IpAddress ipv6(const Ipv6Bytes &bytes);

    // An IPv4 address; false for any IPv6 one, one that maps an IPv4 address included.
    bool isIpv4() const { return m_isIpv4; }
    // The value, in host order, of an IPv4 address or of the one an IPv6 address maps; none for
    // any other IPv6 address.
    std::optional<quint32> toIpv4() const;
    // The sixteen bytes of an IPv6 address, in network order; an IPv4 address as it would be
    // mapped (::ffff:a.b.c.d).
    const Ipv6Bytes &ipv6Bytes() const { return m_bytes; }

    // 127.0.0.0/8 or ::1.
    bool isLoopback() const;
    // 224.0.0.0/4 or ff00::/8.
    bool isMulticast() const;

    // "127.0.0.1", "::1", "::ffff:127.0.0.1".
    QString toString() const;

    friend bool operator==(const IpAddress &, const IpAddress &) = default;

  private:
    IpAddress(bool isIpv4, const Ipv6Bytes &bytes) : m_isIpv4(isIpv4), m_bytes(bytes) {}

    bool m_isIpv4;
    Ipv6Bytes m_bytes;
};

} // namespace vp
