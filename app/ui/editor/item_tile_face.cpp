/*
 * Builds what an item's editor tile shows from the item in a single pass, and hashes the parts of
 * that face which set the tile's height. A video takes its file name, its settings summary and the
 * longer default duration. Any other type takes its texts as of the given day, the shorter
 * default, an edit button, the round-screen note and the board flag. The fit row, aspect,
 * transition row, transition and thumbnail are read for every type.
 */
#include "ui/editor/item_tile_face.h"

#include "models/item_titles.h"
#include "models/item_transition.h"
#include "models/legal/legal_board_item.h"
#include "models/modules/round_item.h"
#include "ui/editor/playlist_item_tile.h"
#include "utils/french_spaces.h"

#include <QHashFunctions>

namespace vp {

ItemTileFace ItemTileFace::of(const PlaylistItem &item, bool round, bool trimVideo,
                              const QDate &today)
{
    ItemTileFace face;
    face.id = item.id;
    face.video = item.type == PlaylistItemType::video;
    face.addressSubtitle = PlaylistItemTile::hasAddressSubtitle(item);
    if (face.video) {
        face.title = PlaylistItemTile::videoName(item);
        face.subtitle = withNonBreakingSpaces(PlaylistItemTile::videoSummary(item, trimVideo));
        face.duration = item.durationSec.value_or(kDefaultVideoDuration);
        face.trimmed = trimVideo;
    } else {
        ItemTexts texts = textsOf(item, today);
        face.title = std::move(texts.title);
        face.subtitle = withNonBreakingSpaces(texts.subtitle);
        face.duration = item.durationSec.value_or(kDefaultDuration);
        face.editButton = PlaylistItemTile::hasEditButton(item);
        // Only non-video items can carry the note, and only when the programme is for the round
        // screen and the item does not fit it.
        face.roundNote = round && !fitsRoundScreen(item);
        face.board = LegalBoardItem::isLegalBoard(item);
    }
    face.fitRow = PlaylistItemTile::hasFitRow(item, round);
    face.keepAspect = item.fit == QLatin1String("contain");
    face.transitionRow = PlaylistItemTile::hasTransitionRow(item);
    face.transition = ItemTransition::effective(item.transition);
    face.thumbnail = ThumbnailDrawing::of(item, round);
    return face;
}

std::size_t ItemTileFace::heightHash() const
{
    // Duration, id, keepAspect, transition and thumbnail are left out, so two faces that differ
    // only in those give the same hash. The leading 0 is the seed.
    return qHashMulti(0, video, addressSubtitle, title, subtitle, editButton, roundNote, board,
                      trimmed, fitRow, transitionRow);
}

} // namespace vp
