// Feeds arbitrary datagrams to the multicast DNS reader. Beyond the sanitizers it checks that
// every name it gives fits the 255-byte limit and that a query written for such a name reads
// back.
#include "utils/mdns_packet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

qsizetype wireLength(const QByteArrayList &name)
{
    qsizetype length = 1;
    for (const QByteArray &label : name)
        length += label.size() + 1;
    return length;
}

void check(const QByteArrayList &name)
{
    if (wireLength(name) > 255) std::abort();
    for (const QByteArray &label : name) {
        if (label.size() > 63) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto message =
        vp::readMdnsMessage(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!message) return 0;
    for (const vp::MdnsRecord &record : message->records) {
        check(record.name);
        check(record.target);
        const QByteArray query = vp::writeMdnsQuery(1, record.name, record.type, true);
        const bool writable = !record.name.isEmpty() && !record.name.contains(QByteArray());
        if (writable && !vp::readMdnsMessage(query)) std::abort();
    }
    return 0;
}
