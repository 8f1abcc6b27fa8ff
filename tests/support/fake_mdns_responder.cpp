/*
 * Builds DNS messages byte by byte and runs a UDP responder on the loopback address that replays
 * them. The builder appends questions and records to a body that follows the 12-byte header,
 * compressing names against offsets it remembers; build() adds the header with its counts. The
 * responder records each incoming question. For every script that matches the question's name and
 * type, it schedules a packet built with the question's id, sent back to the sender's address and
 * port.
 */
#include "support/fake_mdns_responder.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QPointer>
#include <QTimer>

namespace vp::test {
namespace {

// Network byte order, high byte first: 0x1234 becomes 0x12 0x34.
void put16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, quint16(value >> 16));
    put16(out, quint16(value & 0xFFFF));
}

} // namespace

MdnsPacketBuilder::MdnsPacketBuilder(quint16 id, bool response, bool compress)
    : m_id(id), m_response(response), m_compress(compress)
{}

// Each suffix, from the whole name down to its last label, is keyed by its lower-case labels
// joined with \x01. The first suffix already written becomes a two-byte pointer that ends the name
// with no zero byte. New suffixes are remembered at 12 (the header) plus `base` (where `out` sits
// in the body) plus their place in `out`.
void MdnsPacketBuilder::writeName(QByteArray &out, qsizetype base, const QByteArrayList &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QByteArray suffix = name.mid(i).join('\x01').toLower();
        if (m_compress && m_names.contains(suffix)) {
            const qsizetype target = m_names.value(suffix);
            // If "_vitrelpan._tcp.local" was first written at the start of the body (offset 12), a
            // later {"Hall","_vitrelpan","_tcp","local"} writes the label Hall and then 0xC00C.
            put16(out, quint16(0xC000 | target));
            return;
        }
        if (m_compress) m_names.insert(suffix, 12 + base + out.size());
        out.append(char(name[i].size()));
        out.append(name[i]);
    }
    out.append('\0');
}

MdnsPacketBuilder &MdnsPacketBuilder::question(const QByteArrayList &name, quint16 type)
{
    writeName(m_body, 0, name);
    put16(m_body, type);
    put16(m_body, 1);
    ++m_questions;
    return *this;
}

MdnsPacketBuilder &
MdnsPacketBuilder::recordWith(const QByteArrayList &name, quint16 type, quint32 ttl,
                              const std::function<void(QByteArray &, qsizetype)> &data)
{
    writeName(m_body, 0, name);
    put16(m_body, type);
    put16(m_body, 0x8001); // IN with the cache-flush bit, as responders send
    put32(m_body, ttl);
    // The length goes in as zero and is patched once the data is known. The data writer gets the
    // body size as its base, so names in it compress against the offsets where they will sit.
    const qsizetype lengthAt = m_body.size();
    put16(m_body, 0);
    QByteArray rdata;
    data(rdata, m_body.size());
    m_body.append(rdata);
    m_body[lengthAt] = char(rdata.size() >> 8);
    m_body[lengthAt + 1] = char(rdata.size() & 0xFF);
    // The record counts in whichever section additional() has switched to.
    ++(m_additional ? m_additionals : m_answers);
    return *this;
}

MdnsPacketBuilder &MdnsPacketBuilder::ptr(const QByteArrayList &name, const QByteArrayList &target,
                                          quint32 ttl)
{
    return recordWith(name, dnsType::Ptr, ttl,
                      [&](QByteArray &out, qsizetype base) { writeName(out, base, target); });
}

MdnsPacketBuilder &MdnsPacketBuilder::srv(const QByteArrayList &name, quint16 port,
                                          const QByteArrayList &target, quint32 ttl)
{
    return recordWith(name, dnsType::Srv, ttl, [&](QByteArray &out, qsizetype base) {
        put16(out, 0);
        put16(out, 0);
        put16(out, port);
        writeName(out, base, target);
    });
}

MdnsPacketBuilder &MdnsPacketBuilder::txt(const QByteArrayList &name, const QByteArrayList &strings,
                                          quint32 ttl)
{
    return recordWith(name, dnsType::Txt, ttl, [&](QByteArray &out, qsizetype) {
        for (const QByteArray &string : strings) {
            // Each string takes a single length byte before it.
            out.append(char(string.size()));
            out.append(string);
        }
    });
}

MdnsPacketBuilder &MdnsPacketBuilder::a(const QByteArrayList &name, const QString &address,
                                        quint32 ttl)
{
    return recordWith(name, dnsType::A, ttl, [&](QByteArray &out, qsizetype) {
        put32(out, QHostAddress(address).toIPv4Address());
    });
}

MdnsPacketBuilder &MdnsPacketBuilder::record(const QByteArrayList &name, quint16 type,
                                             quint16 rrClass, quint32 ttl, const QByteArray &rdata)
{
    writeName(m_body, 0, name);
    put16(m_body, type);
    put16(m_body, rrClass);
    put32(m_body, ttl);
    // The class is written as given, and rdata is copied without compressing or remembering any
    // names in it.
    put16(m_body, quint16(rdata.size()));
    m_body.append(rdata);
    ++(m_additional ? m_additionals : m_answers);
    return *this;
}

MdnsPacketBuilder &MdnsPacketBuilder::additional()
{
    m_additional = true;
    return *this;
}

QByteArray MdnsPacketBuilder::build() const
{
    QByteArray out;
    put16(out, m_id);
    // 0x8400 sets the response and authoritative-answer bits, and a query gets zero flags. The
    // authority count is written as zero.
    put16(out, m_response ? 0x8400 : 0); // an authoritative answer
    put16(out, quint16(m_questions));
    put16(out, quint16(m_answers));
    put16(out, 0);
    put16(out, quint16(m_additionals));
    return out + m_body;
}

FakeMdnsResponder::FakeMdnsResponder(QObject *parent) : QObject(parent)
{
    // Port 0 lets the system choose a free port, which port() reports.
    m_socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
    connect(&m_socket, &QUdpSocket::readyRead, this, &FakeMdnsResponder::readPending);
}

void FakeMdnsResponder::on(const QByteArrayList &name, quint16 type,
                           std::function<void(MdnsPacketBuilder &)> write, int delayMs,
                           QHostAddress onlyTo)
{
    m_scripts.append({name, type,
                      [write = std::move(write)](quint16 id) {
                          MdnsPacketBuilder builder(id);
                          write(builder);
                          return builder.build();
                      },
                      delayMs, std::move(onlyTo)});
}

void FakeMdnsResponder::onRaw(const QByteArrayList &name, quint16 type, QByteArray packet,
                              int delayMs)
{
    // The bytes go out as given, id included.
    m_scripts.append({name, type, [packet](quint16) { return packet; }, delayMs});
}

int FakeMdnsResponder::questionCount(const QByteArrayList &name, quint16 type) const
{
    int count = 0;
    for (const Question &question : m_questions) {
        // Counts recorded questions of that type whose name sameDnsName matches, whether they were
        // answered or not.
        if (question.type == type && sameDnsName(question.name, name)) ++count;
    }
    return count;
}

void FakeMdnsResponder::readPending()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        const QByteArray data = datagram.data();
        // A query of ours holds one question and nothing else: read it by hand.
        if (data.size() < 17) continue;
        // The size check above needs 12 header bytes, one zero byte and four bytes of type and
        // class, 17 in all. The id is read big-endian from the first two bytes.
        const quint16 id = quint16((quint8(data[0]) << 8) | quint8(data[1]));
        // Labels are read as length-prefixed bytes from just after the header up to a zero length
        // byte; compression pointers are not followed.
        qsizetype at = 12;
        QByteArrayList name;
        while (at < data.size() && data[at] != 0) {
            const int length = quint8(data[at]);
            name.append(data.mid(at + 1, length));
            at += 1 + length;
        }
        // The zero byte that ends the name, plus two bytes of type and two of class, must fit.
        if (at + 5 > data.size()) continue;
        const quint16 type = quint16((quint8(data[at + 1]) << 8) | quint8(data[at + 2]));
        // The top bit of the class asks for a unicast answer.
        const bool unicast = quint8(data[at + 3]) & 0x80;
        // Every question that parses is recorded, answered or not.
        m_questions.append(
            {name, type, unicast, quint16(datagram.senderPort()), datagram.senderAddress()});

        const QHostAddress to = datagram.senderAddress();
        const quint16 toPort = quint16(datagram.senderPort());
        for (const Script &script : m_scripts) {
            if (script.type != type || !sameDnsName(script.name, name)) continue;
            // A null `onlyTo` answers any sender.
            if (!script.onlyTo.isNull() && script.onlyTo != to) continue;
            const QByteArray packet = script.packet(id);
            // Each matching script sends its own packet after its own delay, and the send is
            // skipped if the responder is gone by then.
            QPointer<FakeMdnsResponder> self(this);
            QTimer::singleShot(script.delayMs, this, [self, packet, to, toPort] {
                if (self) self->m_socket.writeDatagram(packet, to, toPort);
            });
        }
    }
}

} // namespace vp::test
