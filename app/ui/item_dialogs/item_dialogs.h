#pragma once

namespace vp {

struct AppServices;

// Fills the services' dialog registry with the item dialogs built so far; each opens over the
// widget it is called from with the context of these services.
void registerItemDialogs(AppServices &services);

} // namespace vp
