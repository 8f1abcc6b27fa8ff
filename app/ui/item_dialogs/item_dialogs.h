#pragma once

namespace vp {

struct AppServices;
class DialogRegistry;

// Fills `dialogs` with the item dialogs and screens, each under the kinds it makes; each opens over
// the widget it is called from with the context of `services`. The one place an item dialog is
// registered, but for the legal board's editor, a screen of its own part
// (LegalBoardEditorScreen::serve): a kind the add sheet offers without one is a button that does
// nothing. The dialogs that lead to another part's screen take its entry as `dialogs` holds it
// now: fill those entries (socialAccounts) first.
void registerItemDialogs(DialogRegistry &dialogs, AppServices &services);

} // namespace vp
