#pragma once

#include <QtGlobal>

namespace vp::bench {

// The screens' benchmarks draw offscreen, unless a display is there to watch them on. Called
// before the application object is made.
inline void drawOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

} // namespace vp::bench
