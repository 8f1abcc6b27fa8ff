/*
 * Opens the sheet dialog with the key-figure kind, which supplies its titles, its texts, its
 * default duration and the kpi item it builds.
 */
#include "ui/item_dialogs/slides/kpi_item_dialog.h"

#include "ui/item_dialogs/slides/sheet_item_dialog.h"

namespace vp {

QCoro::Task<std::optional<PlaylistItem>>
KpiItemDialog::show(QWidget *parent, ItemDialogContext context, std::optional<PlaylistItem> initial)
{
    return SheetItemDialog::show(parent, std::move(context), SheetItemDialog::keyFigure(),
                                 std::move(initial));
}

} // namespace vp
