#pragma once

// The large legal board of the benchmarks: 5,000 documents (or `documents`) in 60 rubrics (12 home
// rubrics with 4 sub-folders each), two documents in three with a last day, every file listed.
#include "models/legal/legal_board_config.h"

namespace vp::bench {

inline constexpr int kLegalTopRubrics = 12;
inline constexpr int kLegalChildrenPerTop = 4;
inline constexpr int kLegalDocuments = 5'000;

// Appends `documents` documents spread over the board's rubrics in turn, two in three with a last
// day, every file listed.
inline void addLegalDocuments(LegalBoardConfig &board, int documents)
{
    const QDateTime start(QDate(2026, 1, 5), QTime(9, 30));
    for (int d = 0; d < documents; ++d) {
        LegalDocument document;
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
}

inline LegalBoardConfig largeLegalBoard(int documents = kLegalDocuments)
{
    LegalBoardConfig board = LegalBoardConfig::withDefaults();
    board.rubrics.clear();
    board.communeName = QStringLiteral("Valbrune");
    for (int t = 0; t < kLegalTopRubrics; ++t) {
        LegalRubric top;
        top.id = QStringLiteral("top-%1").arg(t);
        top.name = QStringLiteral("Rubrique %1").arg(t);
        top.picto = QStringLiteral("maison");
        board.rubrics.append(top);
        for (int c = 0; c < kLegalChildrenPerTop; ++c) {
            LegalRubric child = top;
            child.id = QStringLiteral("child-%1-%2").arg(t).arg(c);
            child.name = QStringLiteral("Dossier %1").arg(c);
            child.parentId = top.id;
            board.rubrics.append(child);
        }
    }
    addLegalDocuments(board, documents);
    return board;
}

} // namespace vp::bench
