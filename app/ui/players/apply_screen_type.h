#pragma once

#include "models/players/device_info.h"
#include "models/players/screen_type.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QWidget;

namespace vp {

class DeviceApi;

struct ScreenTypeApplied
{
    bool delivered = false;           // the player took the type
    bool orientationSwitched = false; // and was switched to the orientation the type needs
};

// Sends `type` to the player at ip:port (a failure there does not stop anything: the caller
// keeps the type in its record, and marks it pending when it was not delivered), then, when the
// type needs the other picture orientation than the one `info` shows, asks whether to switch and
// does so. `api` belongs to the screen `context`; once that screen is gone nothing more is asked
// or sent.
QCoro::Task<ScreenTypeApplied> applyScreenType(QWidget *context, DeviceApi &api,
                                               std::optional<DeviceInfo> info, QString ip, int port,
                                               ScreenType type);

} // namespace vp
