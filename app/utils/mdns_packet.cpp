/*
 * Reads multicast DNS packets into records and writes one-question queries, all in the big-endian
 * DNS wire format. The anonymous `Reader` keeps a cursor over the datagram, and each of its reads
 * checks bounds and gives nullopt instead of reading past the end. `readMdnsMessage` checks the
 * header, skips the questions, then reads each record's name and fixed fields and hands the rdata
 * span to `readData`. After that it seeks to the span's end, whatever the decoder consumed.
 * `writeMdnsQuery` builds the matching header and question, and the free helpers convert and
 * compare label lists.
 */
#include "utils/mdns_packet.h"

#include <QStringView>

namespace vp {
namespace {

// Counted the way the wire stores a name: one length byte per label, plus the label bytes, plus
// the final zero byte.
constexpr int maxNameLength = 255;
constexpr int maxCompressionJumps = 64;
constexpr quint16 classIn = 1;

// A forward cursor over the packet. The view is not owned, so the packet must outlive the reader.
class Reader
{
  public:
    explicit Reader(QByteArrayView packet) : m_data(packet) {}

    // Written as `m_pos + count <= size` with `count >= 0` first, so a negative count, for example
    // from a bad subtraction, is refused rather than passing.
    bool has(qsizetype count) const { return count >= 0 && m_pos + count <= m_data.size(); }
    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }

    std::optional<quint8> u8()
    {
        if (!has(1)) return std::nullopt;
        return static_cast<quint8>(m_data[m_pos++]);
    }
    std::optional<quint16> u16()
    {
        if (!has(2)) return std::nullopt;
        // Network order: the first byte is the high one.
        const quint16 value = (byte(m_pos) << 8) | byte(m_pos + 1);
        m_pos += 2;
        return value;
    }
    std::optional<quint32> u32()
    {
        const auto high = u16();
        const auto low = u16();
        if (!high || !low) return std::nullopt;
        return (quint32(*high) << 16) | *low;
    }
    std::optional<QByteArray> bytes(qsizetype count)
    {
        if (!has(count)) return std::nullopt;
        QByteArray out(m_data.data() + m_pos, count);
        m_pos += count;
        return out;
    }

    // Reads a possibly compressed name and leaves the position after its first part. Each
    // pointer must go back before the part that holds it, which ends every chain.
    std::optional<QByteArrayList> name()
    {
        // Worked case: "foo.local" sits at offset 12, and a name at offset 40 holds label "bar"
        // then the pointer C0 0C. Label "bar" is appended (length 5). The pointer's target 12 is
        // below partStart 40, so resumeAt becomes 42 and reading continues at 12. That gives
        // "foo", then "local", then zero. The result is bar.foo.local, and m_pos ends at 42.
        QByteArrayList labels;
        // Each label adds its length plus its length byte, so the total equals the name's wire
        // size and can be compared directly with 255.
        int length = 1; // the final zero
        qsizetype at = m_pos;
        qsizetype partStart = m_pos;
        qsizetype resumeAt = -1;
        int jumps = 0;
        while (true) {
            if (at >= m_data.size()) return std::nullopt;
            const quint8 head = byte(at);
            if (head == 0) {
                ++at;
                break;
            }
            // Top two bits set mark a compression pointer: the other 14 bits are an offset from
            // the start of the packet.
            if ((head & 0xC0) == 0xC0) {
                if (at + 1 >= m_data.size()) return std::nullopt;
                const qsizetype target = ((head & 0x3F) << 8) | byte(at + 1);
                // Every target must lie strictly before the part that held the pointer, so offsets
                // keep falling and no loop can form. The jump count caps long chains.
                if (target >= partStart || ++jumps > maxCompressionJumps) return std::nullopt;
                // Only the first pointer decides where the caller continues: right after its two
                // bytes in the record. Later jumps happen inside earlier parts of the packet.
                if (resumeAt < 0) resumeAt = at + 2;
                at = partStart = target;
                continue;
            }
            // Prefixes 01 and 10 are label kinds this reader does not accept, and the whole name
            // fails.
            if (head & 0xC0) return std::nullopt; // the reserved label kinds
            length += head + 1;
            if (length > maxNameLength || at + 1 + head > m_data.size()) return std::nullopt;
            labels.append(QByteArray(m_data.data() + at + 1, head));
            at += 1 + head;
        }
        m_pos = resumeAt >= 0 ? resumeAt : at;
        return labels;
    }

  private:
    // Has no bounds check of its own: `u16` calls `has` first, and `name` compares `at` with the
    // size before each call.
    quint16 byte(qsizetype at) const { return static_cast<quint8>(m_data[at]); }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

// Decodes the data of the record whose rdata spans [start, end) into `record`; false when the
// data does not fit its type.
bool readData(Reader &reader, qsizetype end, MdnsRecord &record)
{
    switch (record.type) {
    case dnsType::A: {
        // An A record must hold exactly four bytes. The caller has already checked that the span
        // fits in the packet, so the dereference below cannot be empty.
        if (end - reader.pos() != 4) return false;
        record.ipv4 = *reader.u32();
        return true;
    }
    case dnsType::Ptr: {
        auto target = reader.name();
        // A compressed target may point anywhere earlier in the packet. Only the resume position
        // has to stay inside the rdata.
        if (!target || reader.pos() > end) return false;
        record.target = *target;
        return true;
    }
    case dnsType::Srv: {
        // Seven is the three 16-bit fields (priority, weight, port) plus at least the single zero
        // byte of an empty target name.
        if (end - reader.pos() < 7) return false;
        reader.u16(); // priority
        reader.u16(); // weight
        record.port = *reader.u16();
        auto target = reader.name();
        if (!target || reader.pos() > end) return false;
        record.target = *target;
        return true;
    }
    case dnsType::Txt: {
        // TXT data is a run of length-prefixed strings. Empty rdata gives an empty list, and a
        // zero length byte adds an empty string.
        while (reader.pos() < end) {
            const quint8 length = *reader.u8();
            if (reader.pos() + length > end) return false;
            record.txt.append(*reader.bytes(length));
        }
        return true;
    }
    default:
        // Other types are not decoded here. The caller seeks past their data and later leaves them
        // out.
        return true;
    }
}

} // namespace

std::optional<MdnsMessage> readMdnsMessage(QByteArrayView packet)
{
    // Twelve bytes is the fixed header. The upper limit also bounds the work for any packet.
    if (packet.size() < 12 || packet.size() > maxMdnsPacketSize) return std::nullopt;
    Reader reader(packet);
    MdnsMessage message;
    message.id = *reader.u16();
    const quint16 flags = *reader.u16();
    // The QR bit: set in responses, clear in queries.
    message.response = flags & 0x8000;
    const int opcode = (flags >> 11) & 0xF;
    const int rcode = flags & 0xF;
    // Only standard queries (opcode 0) without an error code are read. Any other packet is dropped
    // whole.
    if (opcode != 0 || rcode != 0) return std::nullopt;
    const quint16 questions = *reader.u16();
    // Answer, authority and additional counts are summed as int, so even three counts of 65535 do
    // not wrap.
    const int records = int(*reader.u16()) + *reader.u16() + *reader.u16();

    // Every question and record takes some bytes, so these loops end with the packet.
    for (int i = 0; i < questions; ++i) {
        // A question is a name followed by type and class, four bytes that are skipped without
        // being read.
        if (!reader.name() || !reader.has(4)) return std::nullopt;
        reader.seek(reader.pos() + 4);
    }
    for (int i = 0; i < records; ++i) {
        MdnsRecord record;
        auto name = reader.name();
        if (!name || !reader.has(10)) return std::nullopt;
        record.name = *name;
        record.type = *reader.u16();
        // The top bit of the class is the cache-flush flag that mDNS responses set. Masking it
        // lets such records still match class IN.
        const quint16 rrClass = *reader.u16() & 0x7FFF; // without the cache-flush bit
        record.ttl = *reader.u32();
        const quint16 dataLength = *reader.u16();
        if (!reader.has(dataLength)) return std::nullopt;
        const qsizetype end = reader.pos() + dataLength;
        if (!readData(reader, end, record)) return std::nullopt;
        // Seeking to `end` puts the cursor at the next record, whether the decoder read
        // everything, stopped at a name's pointer, or read nothing.
        reader.seek(end);
        const bool known = record.type == dnsType::A || record.type == dnsType::Ptr ||
                           record.type == dnsType::Srv || record.type == dnsType::Txt;
        // Records of other types or classes have still been bounds-checked above, so a bad one
        // still drops the whole packet.
        if (known && rrClass == classIn) message.records.append(std::move(record));
    }
    return message;
}

QByteArray writeMdnsQuery(quint16 id, const QByteArrayList &name, quint16 type,
                          bool unicastResponse)
{
    QByteArray out;
    auto put16 = [&out](quint16 value) {
        out.append(char(value >> 8));
        out.append(char(value & 0xFF));
    };
    // Header: the id, flags 0, one question, and zero answer, authority and additional records.
    put16(id);
    put16(0); // a standard query
    put16(1);
    put16(0);
    put16(0);
    put16(0);
    // Counts the same way as `Reader::name`, so the reader accepts every name this function
    // writes.
    int length = 1;
    for (const QByteArray &label : name) {
        length += label.size() + 1;
        // On a bad label the partly built bytes are discarded and an empty array is returned.
        if (label.isEmpty() || label.size() > 63 || length > maxNameLength) return {};
        out.append(char(label.size()));
        out.append(label);
    }
    out.append('\0');
    put16(type);
    // The top bit of the class asks for a unicast reply.
    put16(classIn | (unicastResponse ? 0x8000 : 0));
    return out;
}

QByteArrayList dnsName(QStringView dotted)
{
    QByteArrayList labels;
    // Empty parts are skipped, so "a..b." gives the labels "a" and "b", and a trailing dot adds
    // nothing.
    for (const auto part : dotted.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        labels.append(part.toUtf8());
    return labels;
}

QString dnsNameText(const QByteArrayList &labels)
{
    // Joining loses the label boundaries: a label that itself holds a dot reads the same as two
    // labels.
    return QString::fromUtf8(labels.join('.'));
}

bool sameDnsName(const QByteArrayList &a, const QByteArrayList &b)
{
    // Names with a different label count never match, whatever their text.
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
    }
    return true;
}

QString ipv4Text(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

} // namespace vp
