#pragma once

#include "models/players/device.h"
#include "models/playlist_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vp {

// What the round-screen guard tells the user before a programme goes to a round player: the
// items a round screen would cut, by their titles.
struct RoundScreenWarning
{
    // Longest list of titles shown; the others are only counted.
    static constexpr int maxShownTitles = 5;

    // « name » est un écran rond. Cet élément est pensé / Ces N éléments sont pensés …
    QString paragraph{};
    // The first unfit items' titles, in programme order.
    QStringList shownTitles{};
    // Unfit items beyond the shown ones.
    int hiddenCount = 0;

    // "… et N autre(s)", empty when nothing is hidden.
    QString hiddenLine() const;
    static QString hint();

    // None when the player is not recorded as exactly "round", or when every item fits it.
    static std::optional<RoundScreenWarning> forSend(const Device &device,
                                                     const QList<PlaylistItem> &items);
};

} // namespace vp
