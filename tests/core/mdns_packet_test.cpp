/*
 * Tests the mDNS message reader and query writer. readMdnsMessage turns a datagram into an
 * optional message holding the id, whether it is a response, and a flat list of parsed records.
 * The list includes answer and additional records but not questions. Packets come from
 * MdnsPacketBuilder or are assembled by hand, so the tests can cover truncated, looping and
 * oversized inputs, each of which must yield no message at all. writeMdnsQuery is checked byte for
 * byte and must return an empty array for names it cannot encode. Name comparison ignores ASCII
 * case.
 */
#include "support/fake_mdns_responder.h"
#include "utils/mdns_packet.h"

#include <gtest/gtest.h>

using vp::dnsName;
using vp::MdnsRecord;
using vp::readMdnsMessage;
using vp::test::MdnsPacketBuilder;
namespace dnsType = vp::dnsType;

namespace {

// The instance name is written label by label because its first label contains a dot that must not
// be split, which a dotted string passed to dnsName would do.
const QByteArrayList service = dnsName(u"_vitrelpan._tcp.local");
const QByteArrayList instance = {"Hall.Est", "_vitrelpan", "_tcp", "local"};
const QByteArrayList host = dnsName(u"player-1.local");

QByteArray fullAnswer(bool compress)
{
    // Id 7 and the response flag are checked after parsing. The records after additional() go in
    // the additional section, yet the reader still returns all four, in the order they were
    // written.
    return MdnsPacketBuilder(7, true, compress)
        .question(service, dnsType::Ptr)
        .ptr(service, instance)
        .additional()
        .srv(instance, 8090, host)
        .txt(instance, {"id=p1", "w=1920"})
        .a(host, QStringLiteral("192.168.1.20"))
        .build();
}

// Header of a response with the given counts.
QByteArray header(int questions, int answers)
{
    // Four fixed bytes, then the question and answer counts as two-byte values with a zero high
    // byte, so counts above 255 cannot be expressed here, then four zero bytes for the remaining
    // two counts: twelve bytes in total.
    return QByteArray::fromHex("00008400") + char(0) + char(questions) + char(0) + char(answers) +
           QByteArray(4, '\0');
}

TEST(MdnsPacket, ReadsEveryRecordWithOrWithoutCompression)
{
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        const auto message = readMdnsMessage(fullAnswer(compress));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->id, 7);
        EXPECT_TRUE(message->response);
        ASSERT_EQ(message->records.size(), 4);
        EXPECT_EQ(message->records[0].type, dnsType::Ptr);
        EXPECT_EQ(message->records[0].name, service);
        EXPECT_EQ(message->records[0].target, instance); // the dot stays inside its label
        EXPECT_EQ(message->records[1].port, 8090);
        EXPECT_EQ(message->records[1].target, host);
        EXPECT_EQ(message->records[2].txt, (QByteArrayList{"id=p1", "w=1920"}));
        EXPECT_EQ(vp::ipv4Text(message->records[3].ipv4), QStringLiteral("192.168.1.20"));
        // The A record is written without a TTL argument, yet it reads back as 120.
        EXPECT_EQ(message->records[3].ttl, 120u);
    }
    // Compression must actually shorten the packet; otherwise the compressed pass above would only
    // repeat the uncompressed one.
    EXPECT_LT(fullAnswer(true).size(), fullAnswer(false).size());
}

TEST(MdnsPacket, TxtStringsStayApartWhateverTheirLengthByte)
{
    // 40 bytes: the length byte is '(' and would glue the strings if read as one text.
    const QByteArray type = "t=" + QByteArray(38, 'x');
    const auto message =
        readMdnsMessage(MdnsPacketBuilder().txt(instance, {"id=p1", type, ""}).build());
    ASSERT_TRUE(message);
    // The trailing empty string must survive as its own entry rather than being dropped.
    EXPECT_EQ(message->records[0].txt, (QByteArrayList{"id=p1", type, ""}));
}

TEST(MdnsPacket, EveryTruncationIsDropped)
{
    const QByteArray packet = fullAnswer(true);
    // Every proper prefix, from zero bytes up to one byte short, must be rejected. This means the
    // reader checks each count, name and data length against the bytes actually present.
    for (qsizetype length = 0; length < packet.size(); ++length) {
        EXPECT_FALSE(readMdnsMessage(QByteArrayView(packet).first(length))) << length;
    }
}

TEST(MdnsPacket, BrokenPacketsAreDropped)
{
    const QByteArray ptrTail = QByteArray::fromHex("000c00010000007800");
    struct Case
    {
        const char *what;
        QByteArray packet;
    };
    QByteArray longName;
    // Five labels of 60 bytes plus their length bytes make 305 bytes before the terminator, over
    // the 255-byte limit named in the case.
    for (int i = 0; i < 5; ++i)
        longName += char(60) + QByteArray(60, 'a');
    longName += '\0';
    const Case cases[] = {
        // The name at 12 points at itself.
        {"pointer to itself", header(0, 1) + QByteArray::fromHex("c00c") + ptrTail + char(0)},
        // The name at 12 points forward to 14, which points back to 12.
        {"pointer loop", header(0, 1) + QByteArray::fromHex("c00ec00c") + ptrTail + char(0)},
        {"pointer forward", header(0, 1) + QByteArray::fromHex("c010") + ptrTail + char(0) +
                                QByteArray::fromHex("0100")},
        {"pointer past the end", header(0, 1) + QByteArray::fromHex("c0ff") + ptrTail + char(0)},
        {"reserved label kind", header(0, 1) + QByteArray::fromHex("4000") + ptrTail + char(0)},
        {"name over 255 bytes", header(0, 1) + longName + ptrTail + char(0)},
        {"data length past the end",
         header(0, 1) + QByteArray::fromHex("00000100010000007800ff") + "abcd"},
        {"A of five bytes",
         MdnsPacketBuilder().record(host, dnsType::A, 1, 120, "\x01\x02\x03\x04\x05").build()},
        {"SRV too short",
         MdnsPacketBuilder().record(instance, dnsType::Srv, 1, 120, "\0\0\0").build()},
        {"SRV target past its data",
         MdnsPacketBuilder()
             .record(instance, dnsType::Srv, 1, 120,
                     QByteArray::fromHex("00000000") + "\x1f\x90\x05" + "abc")
             .build()},
        {"TXT string past its data",
         MdnsPacketBuilder().record(instance, dnsType::Txt, 1, 120, "\x05id=p").build()},
        {"more records than written",
         header(0, 3) + QByteArray::fromHex("00000100010000007800040a000001")},
        {"oversized datagram", fullAnswer(true) + QByteArray(9000, '\0')},
        {"error code", QByteArray::fromHex("00008403") + QByteArray(8, '\0')},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(readMdnsMessage(c.packet)) << c.what;
    }
}

TEST(MdnsPacket, OtherRecordsAreSkippedButCounted)
{
    // The record of type 28 and the A record of class 3 are both stepped over. The reader must
    // still consume their data to reach the final A record, the only one returned.
    const auto message = readMdnsMessage(MdnsPacketBuilder()
                                             .record(host, 28, 1, 120, QByteArray(16, '\1')) // AAAA
                                             .record(host, dnsType::A, 3, 120, "\1\2\3\4") // CHAOS
                                             .a(host, QStringLiteral("10.0.0.9"))
                                             .build());
    ASSERT_TRUE(message);
    ASSERT_EQ(message->records.size(), 1);
    EXPECT_EQ(vp::ipv4Text(message->records[0].ipv4), QStringLiteral("10.0.0.9"));
}

TEST(MdnsPacket, QueryAsksForAUnicastAnswer)
{
    const QByteArray query = vp::writeMdnsQuery(0x1234, service, dnsType::Ptr, true);
    // The query for the service name with the unicast flag set must match this exact byte
    // sequence.
    EXPECT_EQ(query.toHex(), QByteArray("12340000000100000000000"
                                        "00a5f76697472656c70616e045f746370056c6f63616c00000c8001"));
    const auto read = readMdnsMessage(query);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->response);
    // A query parses as a non-response with no records, since questions are never added to the
    // record list.
    EXPECT_TRUE(read->records.isEmpty());

    // With the unicast flag off, the last two bytes read 0001, so the flag only changes the
    // question's final field.
    EXPECT_EQ(vp::writeMdnsQuery(1, service, dnsType::Ptr, false).right(2).toHex(), "0001");
    // A 64-byte label exceeds DNS's 63-byte label limit, and an empty label in the middle cannot
    // be written either. Both give an empty query instead of a malformed one.
    EXPECT_TRUE(vp::writeMdnsQuery(1, {QByteArray(64, 'a')}, dnsType::A, true).isEmpty());
    EXPECT_TRUE(vp::writeMdnsQuery(1, {"a", "", "local"}, dnsType::A, true).isEmpty());
}

TEST(MdnsPacket, NamesCompareWithoutAsciiCase)
{
    EXPECT_TRUE(vp::sameDnsName(dnsName(u"Player-1.LOCAL"), host));
    // An extra trailing label makes the names differ even though the shared labels match.
    EXPECT_FALSE(vp::sameDnsName(dnsName(u"player-1.local.x"), host));
    EXPECT_EQ(vp::dnsNameText(instance), QStringLiteral("Hall.Est._vitrelpan._tcp.local"));
}

} // namespace
