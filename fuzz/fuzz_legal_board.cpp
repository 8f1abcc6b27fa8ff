// Feeds arbitrary JSON to the legal board reader, as the settings of a board item read from a
// programme file or the store. Beyond the sanitizers it checks what the editor relies on: the
// rubric queries end whatever parents the rubrics name (loops included), and a board read, saved
// and read again tells the players the same thing.
#include "models/item_kind.h"
#include "models/legal/legal_board_config.h"
#include "models/playlist_item.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

const QDateTime kNow(QDate(2024, 5, 15), QTime(9, 30));

void query(const vp::LegalBoardConfig &board)
{
    const QList<const vp::LegalRubric *> ordered = board.ordered();
    require(ordered.size() <= board.rubrics.size());
    for (const vp::LegalRubric *rubric : ordered) {
        board.pathOf(*rubric);
        board.childrenOf(rubric->id);
        require(board.documentCountWithChildren(rubric->id) <= board.documents.size());
    }
    board.topRubrics();
    board.expiredDocuments(kNow);
    board.usedFiles();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const vp::Json extra =
        vp::Json::parse(reinterpret_cast<const char *>(data),
                        reinterpret_cast<const char *>(data) + size, nullptr, false);
    if (!extra.is_object()) return 0;
    vp::PlaylistItem item;
    item.type = vp::PlaylistItemType::unknown;
    item.rawType = vp::ItemKind::of(vp::KindId::legalBoard).wireType();
    item.extra = extra;

    vp::LegalBoardConfig board;
    try {
        board = vp::LegalBoardConfig::fromItem(item, kNow);
    } catch (const vp::JsonTypeError &) {
        return 0;
    }
    query(board);

    const QString key = QStringLiteral("KEY");
    const vp::LegalBoardConfig again =
        vp::LegalBoardConfig::fromItem(board.toItem(QStringLiteral("board"), key), kNow);
    query(again);
    // Days are written with the year's own digits, as the players read them: only four-digit
    // years read back the same.
    const auto fourDigits = [](const QDate &day) {
        return day.year() >= 1000 && day.year() <= 9999;
    };
    for (const vp::LegalDocument &document : board.documents) {
        if (!fourDigits(document.publishedAt.toLocalTime().date()) ||
            (document.lastDay && !fourDigits(*document.lastDay)))
            return 0;
    }
    require(again.toWire(key) == board.toWire(key));
    return 0;
}
