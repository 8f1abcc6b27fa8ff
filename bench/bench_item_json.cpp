// Reading and writing an item that carries many keys we do not know (a hostile or very old
// programme file may hold 64 MiB of them): the cost per key at 10,000 and at 40,000 keys, which
// stays the same when the work is linear and grows fourfold when it is quadratic. The reference
// is nlohmann::json (keys in a std::map, no order kept) parsing and writing the same text.
#include "best_of.h"
#include "config/api_keys.h"
#include "models/playlist_item.h"
#include "utils/json_fields.h"

#include <QByteArray>

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int kRepeats = 5;

QByteArray itemText(int keyCount)
{
    QByteArray text = R"({"id":"big","type":"text","text":"Bonjour",)";
    for (int i = 0; i < keyCount; ++i) {
        text += (i % 4 == 0 ? "\"_local" : "\"extra") + QByteArray::number(i) + "\":\"valeur " +
                QByteArray::number(i) + "\",";
    }
    text += R"("durationSec":12})";
    return text;
}

// Best of kRepeats, in nanoseconds.
double bestOf(const std::function<void()> &run)
{
    return vp::bench::bestOfNs(kRepeats, run);
}

std::size_t sink = 0;

struct Costs
{
    double read;  // ns per key: parse and PlaylistItem::fromJson
    double write; // ns per key: toLocalJson and dump
    double reference;
};

Costs measure(int keyCount)
{
    const QByteArray text = itemText(keyCount);
    const vp::ApiKeys keys;
    const vp::PlaylistItem item = vp::PlaylistItem::fromJson(*vp::json::parse(text));
    Costs costs{};
    costs.read = bestOf([&] {
                     const vp::PlaylistItem read =
                         vp::PlaylistItem::fromJson(*vp::json::parse(text));
                     sink += read.extra.size();
                 }) /
                 keyCount;
    costs.write = bestOf([&] { sink += item.toLocalJson(keys).dump().size(); }) / keyCount;
    costs.reference = bestOf([&] {
                          const nlohmann::json parsed = nlohmann::json::parse(
                              text.constData(), text.constData() + text.size());
                          sink += parsed.dump().size();
                      }) /
                      keyCount;
    return costs;
}

} // namespace

int main()
{
    const Costs small = measure(10'000);
    const Costs large = measure(40'000);
    for (const auto &[keys, c] : {std::pair{10'000, small}, std::pair{40'000, large}}) {
        std::printf("item with %d unknown keys: read %.0f ns/key, write %.0f ns/key; "
                    "reference (nlohmann::json parse and dump) %.0f ns/key; ratio %.2f\n",
                    keys, c.read, c.write, c.reference, (c.read + c.write) / c.reference);
    }
    std::printf("cost per key at 40,000 against 10,000 keys: read %.2f, write %.2f "
                "(1 when linear, 4 when quadratic)\n",
                large.read / small.read, large.write / small.write);
    return sink == 0 ? 1 : 0;
}
