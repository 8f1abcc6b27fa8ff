#pragma once

#include "models/legal_document.h"
#include "models/legal_rubric.h"
#include "models/playlist_item.h"

#include <QList>
#include <QString>

#include <utility>

namespace vp {

// A legal-notice board: the rubrics and posted documents that a town hall's touch kiosk shows.
// It lives in a programme item: "legal" in `extra` holds the board as players read it, and
// "_legalFiles" maps each file's name on the player to its path on this computer.
struct LegalBoardConfig
{
    QString communeName{};
    QList<LegalRubric> rubrics{};
    QList<LegalDocument> documents{};
    // Name on the player → local path, in the order the files were imported.
    QList<std::pair<QString, QString>> files{};

    // The board stored in `item`. Missing or mistyped containers fall back to an empty board
    // (its files still read); a settings key holding another JSON type, such as a number under
    // "communeName", throws JsonTypeError.
    static LegalBoardConfig fromItem(const PlaylistItem &item);
};

} // namespace vp
