#pragma once

#include "models/playlist_item.h"

namespace vp {

// Recognises the programme item that carries a legal-notice board.
struct LegalBoardItem
{
    static bool isLegalBoard(const PlaylistItem &item)
    {
        return item.type == PlaylistItemType::unknown &&
               item.rawType == QLatin1String("legal_board");
    }
};

} // namespace vp
