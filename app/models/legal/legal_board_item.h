#pragma once

#include "models/item_kind.h"
#include "models/playlist_item.h"

namespace vp {

// Recognises the programme item that carries a legal-notice board.
struct LegalBoardItem
{
    static bool isLegalBoard(const PlaylistItem &item) { return isKind(item, KindId::legalBoard); }
};

} // namespace vp
