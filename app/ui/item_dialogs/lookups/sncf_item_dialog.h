#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vp {

// What sets the departures board apart from the arrivals board; everything else is the same.
struct SncfBoard
{
    QString objectName;
    QString addTitle;
    QString editTitle;
    QString note;
    std::function<PlaylistItem(const ApiKeys &, SncfItemParams)> build;
};

// Adds or edits a train departures board: one railway station found with the station search,
// whose next trains the player fetches itself. The arrivals board (SncfArrivalsItemDialog) is the
// same dialog with the other board's texts and factory.
class SncfItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    // The dialog of either board.
    static QCoro::Task<std::optional<PlaylistItem>> showBoard(QWidget *parent,
                                                              ItemDialogContext context,
                                                              const SncfBoard &board,
                                                              std::optional<PlaylistItem> initial);

    static const SncfBoard &departures();
    static const SncfBoard &arrivals();

    static constexpr int kDefaultDuration = 15;
};

} // namespace vp
