/*
 * Opens the arrivals board by handing the shared station-board dialog the arrivals() board. Only
 * the texts and the item factory differ from the departures board.
 */
#include "ui/item_dialogs/lookups/sncf_arrivals_item_dialog.h"

#include "ui/item_dialogs/lookups/sncf_item_dialog.h"

namespace vp {

QCoro::Task<std::optional<PlaylistItem>>
SncfArrivalsItemDialog::show(QWidget *parent, ItemDialogContext context,
                             std::optional<PlaylistItem> initial)
{
    return SncfItemDialog::showBoard(parent, std::move(context), SncfItemDialog::arrivals(),
                                     std::move(initial));
}

} // namespace vp
