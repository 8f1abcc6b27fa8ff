#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a world clock module, flat (up to six clocks on a rectangular screen) or round
// (one large clock at a time): its cities picked from the world-city table, the clock style and
// colours, with a preview of sample clocks.
class WorldClockDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial,
                                                         bool round);

    // The theme chip the background colour selects: "light" above half the WCAG luminance.
    static QString themeOf(const QColor &background);
};

} // namespace vp
