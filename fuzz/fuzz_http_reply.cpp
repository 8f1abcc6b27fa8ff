// Feeds arbitrary bytes to the HTTP reply reader of the player client and of the network scan,
// as a player would send them. Beyond the sanitizers it checks that the outcome does not depend
// on how the bytes were cut into pieces by the network, that the size limits hold, and that the
// end of the connection always settles the reply.
#include "services/http_reply_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr vp::HttpReplyReader::Limits kLimits{.maxHead = 2048, .maxBody = 8192};

void require(bool condition)
{
    if (!condition) std::abort();
}

struct Outcome
{
    vp::HttpReplyReader::State state;
    vp::HttpReplyReader::Error error;
    int status;
    QByteArray body;
    std::optional<QByteArray> contentType;

    bool operator==(const Outcome &) const = default;
};

Outcome outcomeOf(vp::HttpReplyReader &reader)
{
    return {reader.state(), reader.error(), reader.status(), reader.body(),
            reader.header("Content-Type")};
}

// Reads `bytes` in pieces whose sizes follow from `seed` (0: all at once), then the close.
std::pair<Outcome, Outcome> read(QByteArrayView bytes, quint8 seed)
{
    vp::HttpReplyReader reader(kLimits);
    qsizetype at = 0;
    for (qsizetype piece = 0; at < bytes.size(); ++piece) {
        const qsizetype size = seed == 0 ? bytes.size() : 1 + (qsizetype(seed) * (piece + 1)) % 37;
        const QByteArrayView part = bytes.sliced(at, std::min(size, bytes.size() - at));
        at += part.size();
        reader.feed(part);
        require(reader.body().size() <= kLimits.maxBody);
        if (reader.state() == vp::HttpReplyReader::State::failed) require(reader.body().isEmpty());
    }
    const Outcome beforeClose = outcomeOf(reader);
    reader.close();
    const Outcome closed = outcomeOf(reader);
    require(closed.state == vp::HttpReplyReader::State::done ||
            closed.state == vp::HttpReplyReader::State::failed);
    require(closed.status >= 0 && closed.status <= 999);
    return {beforeClose, closed};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    // The first byte says how the rest is cut into pieces.
    const quint8 seed = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const auto whole = read(bytes, 0);
    const auto pieces = read(bytes, seed == 0 ? 1 : seed);
    require(whole == pieces);
    return 0;
}
