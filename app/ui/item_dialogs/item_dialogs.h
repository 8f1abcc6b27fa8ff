#pragma once

namespace vp {

struct AppServices;
class DialogRegistry;

// Fills `dialogs` with the item dialogs and screens, each under the kinds it makes; each opens over
// the widget it is called from with the context of `services`. The one place an item dialog is
// registered: a kind the add sheet offers without one here is a button that does nothing.
void registerItemDialogs(DialogRegistry &dialogs, AppServices &services);

} // namespace vp
