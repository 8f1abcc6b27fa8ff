#pragma once

namespace vp {

struct AppServices;
class DialogRegistry;

// Fills `dialogs` with the item dialogs, each under the kinds it makes; each opens over the widget
// it is called from with the context of `services`.
void registerItemDialogs(DialogRegistry &dialogs, AppServices &services);

} // namespace vp
