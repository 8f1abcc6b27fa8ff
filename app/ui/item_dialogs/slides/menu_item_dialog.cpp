/*
 * Opens the sheet dialog with the menu-of-the-day kind, which supplies its titles, its help text,
 * a 15-second default duration and the menu item it builds.
 */
#include "ui/item_dialogs/slides/menu_item_dialog.h"

#include "ui/item_dialogs/slides/sheet_item_dialog.h"

namespace vp {

QCoro::Task<std::optional<PlaylistItem>> MenuItemDialog::show(QWidget *parent,
                                                              ItemDialogContext context,
                                                              std::optional<PlaylistItem> initial)
{
    return SheetItemDialog::show(parent, std::move(context), SheetItemDialog::menuOfTheDay(),
                                 std::move(initial));
}

} // namespace vp
