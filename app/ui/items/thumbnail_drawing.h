#pragma once

#include "models/playlist_item.h"

#include <QColor>
#include <QString>

#include <optional>

namespace vp {

// What a thumbnail shows for one item, decided from the item alone (no file is read here).
struct ThumbnailDrawing
{
    enum class Style {
        placeholder, // `icon` on the pair of colours, when given
        picture,     // the file at `picturePath`, or the placeholder when it cannot be shown
        textSample,  // "Aa" in `foreground` over `background` or the background picture
        clockTime,   // the current time with `pattern`, in `foreground` over `background`
        iconSquare,  // `icon` in `foreground` over `background` or the background picture
    };
    enum class Clip {
        none,
        smallCorners, // radius 6
        circle,
    };

    Style style = Style::placeholder;
    QString icon{};
    std::optional<QColor> background{};
    std::optional<QColor> foreground{};
    std::optional<QString> picturePath{};
    QString pattern{};
    Clip clip = Clip::none;

    bool operator==(const ThumbnailDrawing &) const = default;

    // The drawing of `item`; `round`: the programme is made for the round screen (an image is
    // then cut to a circle). Reads nothing but the item: safe on a worker thread.
    static ThumbnailDrawing of(const PlaylistItem &item, bool round);
};

} // namespace vp
