// A large legal board (5,000 documents in 60 rubrics): reading it out of its item, writing the
// players' form, the display order of the rubrics and the expired documents, against
// nlohmann::ordered_json parsing and writing the same text in the same run. Reading and writing
// a board should stay within a small factor of the JSON work itself.
#include "best_of.h"
#include "models/legal_board_config.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int kRepeats = 7;
constexpr int kTopRubrics = 12;
constexpr int kChildrenPerTop = 4; // 12 home rubrics and 48 sub-folders
constexpr int kDocuments = 5'000;

// Best of kRepeats, in milliseconds.
double bestOf(const std::function<void()> &run)
{
    return vp::bench::bestOfNs(kRepeats, run) / 1e6;
}

std::size_t sink = 0;

vp::LegalBoardConfig largeBoard()
{
    vp::LegalBoardConfig board = vp::LegalBoardConfig::withDefaults();
    board.rubrics.clear();
    board.communeName = QStringLiteral("Valbrune");
    for (int t = 0; t < kTopRubrics; ++t) {
        vp::LegalRubric top;
        top.id = QStringLiteral("top-%1").arg(t);
        top.name = QStringLiteral("Rubrique %1").arg(t);
        top.picto = QStringLiteral("maison");
        board.rubrics.append(top);
        for (int c = 0; c < kChildrenPerTop; ++c) {
            vp::LegalRubric child = top;
            child.id = QStringLiteral("child-%1-%2").arg(t).arg(c);
            child.name = QStringLiteral("Dossier %1").arg(c);
            child.parentId = top.id;
            board.rubrics.append(child);
        }
    }
    const QDateTime start(QDate(2026, 1, 5), QTime(9, 30));
    for (int d = 0; d < kDocuments; ++d) {
        vp::LegalDocument document;
        document.id = QStringLiteral("document-%1").arg(d);
        document.rubricId = board.rubrics[d % board.rubrics.size()].id;
        document.title = QStringLiteral("Arrêté municipal n° %1 relatif à la voirie").arg(d);
        document.publishedAt = start.addSecs(qint64(d) * 3600);
        if (d % 3 != 0) document.lastDay = document.publishedAt.date().addDays(d % 90);
        document.fileName = QStringLiteral("document-%1.pdf").arg(d);
        document.kind = QStringLiteral("pdf");
        document.sizeBytes = 100'000 + d;
        board.documents.append(document);
        board.files.append({document.fileName, QStringLiteral("/docs/") + document.fileName});
    }
    return board;
}

} // namespace

int main()
{
    const vp::LegalBoardConfig board = largeBoard();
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

    std::printf("legal board of %d documents in %d rubrics, %zu bytes of JSON\n", kDocuments,
                int(board.rubrics.size()), text.size());
    std::printf("fromItem %.2f ms, toWire and dump %.2f ms, toItem %.2f ms, ordered %.3f ms, "
                "expiredDocuments %.3f ms (%d expired)\n",
                fromItem, toWire, toItem, ordered, expired,
                int(board.expiredDocuments(now).size()));
    std::printf("reference (nlohmann::ordered_json parse and dump of the item's JSON) %.2f ms; "
                "ratio (fromItem + toWire and dump) / reference %.2f\n",
                reference, (fromItem + toWire) / reference);
    return sink == 0 ? 1 : 0;
}
