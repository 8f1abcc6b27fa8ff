#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a weather item: a city found with the city search or simply typed, the units,
// the theme, an optional fixed background colour and the duration. The player fetches the
// weather itself, so the item only carries the city and its settings.
class WeatherItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    static constexpr int kDefaultDuration = 10;
};

} // namespace vp
