#pragma once

#include "models/modules/module_settings.h"

#include <QColor>
#include <QString>

#include <optional>

namespace vp {

struct ApiKeys;

// The form of the day information module, flat ("day_info") or round ("round_day"): which blocks
// the player shows, in which theme, and the item the save builds. The round screen has no
// on-this-day block, no rotation and no header.
struct DayInfoForm
{
    bool round = false;
    bool fete = true;
    bool ephemeride = true;
    bool quote = true;
    bool fact = true;
    bool rotate = false;
    // "cream" or "navy".
    QString theme = QStringLiteral("cream");
    bool customBg = false;
    // Kept while the custom background is off, so turning it on again shows it.
    QColor bg = defaultCustomBg();
    bool headerLogo = false;
    bool headerClock = false;

    static DayInfoForm read(const std::optional<PlaylistItem> &initial, bool round);
    static QColor defaultCustomBg() { return QColor(0xF6, 0xE7, 0xCF); }

    QString rawType() const;
    bool isNavy() const { return theme == QLatin1String("navy"); }
    // At least one block the screen can show is ticked: a stored on-this-day block does not count
    // on the round screen, which never shows it.
    bool canSave() const;

    Json write(const ModuleSettings &opened) const;
    PlaylistItem save(const ApiKeys &keys, const ModuleSettings &opened, int durationSec,
                      const std::optional<PlaylistItem> &initial) const;
};

} // namespace vp
