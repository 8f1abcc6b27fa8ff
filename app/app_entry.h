#pragma once

#include "vp_app_export.h"

namespace vp {

// The application's one entry: expects a QApplication to exist, shows the main window and runs
// the event loop until the window is closed. Returns the event loop's exit code.
VP_APP_EXPORT int runApplication();

} // namespace vp
