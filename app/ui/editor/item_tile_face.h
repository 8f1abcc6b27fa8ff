#pragma once

#include "models/playlist_item.h"
#include "models/thumbnail_drawing.h"

#include <QDate>
#include <QString>

#include <cstddef>

namespace vp {

// What the editor's tile of an item shows, read from the item once. A tile keeps this rather than
// the item, which may carry a board of thousands of documents, and the row list tells from it,
// without reading the item again, whether a tile must be drawn or measured again.
struct ItemTileFace
{
    // The durations shown for an item that has none.
    static constexpr int kDefaultDuration = 5;
    static constexpr int kDefaultVideoDuration = 10;

    QString id{};
    bool video = false;
    // A web page, a feed or a QR code: the subtitle is an address, on one line.
    bool addressSubtitle = false;
    // A video's file name.
    QString title{};
    // A video's summary of its settings.
    QString subtitle{};
    bool editButton = false;
    // The note that a round screen does not show the item well.
    bool roundNote = false;
    // A board stays on screen: it has no duration.
    bool board = false;
    int duration = 0;
    bool trimmed = false;
    bool fitRow = false;
    bool keepAspect = false;
    bool transitionRow = false;
    // The transition as the players play it.
    QString transition{};
    ThumbnailDrawing thumbnail{};

    // `round`: the programme is for the round screen; `trimVideo`: a video is cut to its
    // duration; `today` names the next birthday of a birthdays module.
    static ItemTileFace of(const PlaylistItem &item, bool round, bool trimVideo,
                           const QDate &today);

    // What a tile's height depends on besides its width and whether a video's settings are
    // unfolded, as a hash.
    std::size_t heightHash() const;

    bool operator==(const ItemTileFace &) const = default;
};

} // namespace vp
