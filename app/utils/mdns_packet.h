#pragma once

// Reading multicast DNS answers and writing questions (RFC 1035 wire format as RFC 6762 uses it).
//
// Packets come from anyone on the local network, so the reader is bounded: a packet that is
// truncated, holds a name-compression loop or a pointer that does not go backwards, a name
// longer than 255 bytes or a field that runs past its record is dropped whole, and nothing is
// ever read past the datagram.

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace vp {

namespace dnsType {
inline constexpr quint16 A = 1;
inline constexpr quint16 Ptr = 12;
inline constexpr quint16 Txt = 16;
inline constexpr quint16 Srv = 33;
} // namespace dnsType

// One resource record of class IN, with the data of the four types we use decoded. Names are
// lists of labels: an instance label may itself hold a dot.
struct MdnsRecord
{
    QByteArrayList name;
    quint16 type = 0;
    quint32 ttl = 0;
    QByteArrayList target; // PTR: the instance; SRV: the host
    quint16 port = 0;      // SRV
    quint32 ipv4 = 0;      // A, host order
    QByteArrayList txt;    // TXT: the record's strings, each as sent

    bool operator==(const MdnsRecord &) const = default;
};

struct MdnsMessage
{
    quint16 id = 0;
    bool response = false;
    // Every A, PTR, SRV and TXT record of class IN from the answer, authority and additional
    // sections, in packet order. Other records are checked for bounds and left out.
    QList<MdnsRecord> records;
};

// The largest datagram we read; mDNS keeps to 9000 bytes.
inline constexpr qsizetype maxMdnsPacketSize = 9000;

std::optional<MdnsMessage> readMdnsMessage(QByteArrayView packet);

// A query with one question. `unicastResponse` sets the QU bit. Empty when the name cannot be
// written (a label empty or over 63 bytes, or the name over 255 bytes).
QByteArray writeMdnsQuery(quint16 id, const QByteArrayList &name, quint16 type,
                          bool unicastResponse);

// Labels of a dotted name we write ourselves ("_vitrelpan._tcp.local").
QByteArrayList dnsName(QStringView dotted);
// The labels joined by dots, read as UTF-8, without the final dot.
QString dnsNameText(const QByteArrayList &labels);
// DNS compares names without regard to ASCII case.
bool sameDnsName(const QByteArrayList &a, const QByteArrayList &b);
QString ipv4Text(quint32 address);

} // namespace vp
