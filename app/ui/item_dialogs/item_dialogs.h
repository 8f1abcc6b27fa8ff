#pragma once

namespace vp {

struct AppServices;
class DialogRegistry;

// Fills `dialogs` with the item dialogs and screens, each under the kinds it makes; each opens over
// the widget it is called from with the context of `services`. The one place an item dialog is
// registered, but for the legal board's editor, a screen of its own part
// (LegalBoardEditorScreen::serve): a kind the add sheet offers without one is a button that does
// nothing. The dialogs that lead to another part's screen look its entry up in `dialogs` when
// they open it, whenever that entry was filled: `dialogs` must stay where it is while they are
// used.
void registerItemDialogs(DialogRegistry &dialogs, AppServices &services);

} // namespace vp
