#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace vp {

// Adds or edits a clock slide: digital (the time written with a date pattern) or analog (a dial
// with its numerals and an optional column of details), its colours, a background photo and the
// duration. The player draws the clock; the dialog shows a still preview. Unlike the other item
// dialogs it keeps the edited item's `extra` settings, changing only the clock's own keys.
class ClockItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    // The preset patterns of the digital clock and their chips, in order.
    static const QList<std::pair<QString, QString>> &presets();

    static constexpr int kDefaultDuration = 8;
};

} // namespace vp
