// A large legal board (5,000 documents in 60 rubrics): reading it out of its item, writing the
// players' form, the display order of the rubrics and the expired documents, against
// nlohmann::ordered_json parsing and writing the same text in the same run. Reading and writing
// a board should stay within a small factor of the JSON work itself.
#include "best_of.h"
#include "large_legal_board.h"
#include "models/legal_board_config.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int kRepeats = 7;

// Best of kRepeats, in milliseconds.
double bestOf(const std::function<void()> &run)
{
    return vp::bench::bestOfNs(kRepeats, run) / 1e6;
}

std::size_t sink = 0;

} // namespace

int main()
{
    const vp::LegalBoardConfig board = vp::bench::largeLegalBoard();
    const vp::PlaylistItem item = board.toItem(QStringLiteral("board"), QStringLiteral("KEY"));
    const std::string text = item.extra.dump();
    const QDateTime now(QDate(2026, 4, 1), QTime(12, 0));

    const double fromItem =
        bestOf([&] { sink += vp::LegalBoardConfig::fromItem(item, now).documents.size(); });
    const double toWire =
        bestOf([&] { sink += board.toWire(QStringLiteral("KEY")).dump().size(); });
    const double toItem = bestOf(
        [&] { sink += board.toItem(QStringLiteral("board"), QStringLiteral("KEY")).extra.size(); });
    const double ordered = bestOf([&] { sink += board.ordered().size(); });
    const double expired = bestOf([&] { sink += board.expiredDocuments(now).size(); });
    const double reference =
        bestOf([&] { sink += nlohmann::ordered_json::parse(text).dump().size(); });

    std::printf("legal board of %d documents in %d rubrics, %zu bytes of JSON\n",
                vp::bench::kLegalDocuments, int(board.rubrics.size()), text.size());
    std::printf("fromItem %.2f ms, toWire and dump %.2f ms, toItem %.2f ms, ordered %.3f ms, "
                "expiredDocuments %.3f ms (%d expired)\n",
                fromItem, toWire, toItem, ordered, expired,
                int(board.expiredDocuments(now).size()));
    std::printf("reference (nlohmann::ordered_json parse and dump of the item's JSON) %.2f ms; "
                "ratio (fromItem + toWire and dump) / reference %.2f\n",
                reference, (fromItem + toWire) / reference);
    return sink == 0 ? 1 : 0;
}
