#pragma once

#include "models/device_info.h"
#include "models/screen_type.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QWidget;

namespace vp {

class DeviceApi;

// Sends `type` to the player at ip:port (a failure there is ignored: the caller keeps the type
// in its record either way), then, when the type needs the other picture orientation than the
// one `info` shows, asks whether to switch and does so. True only when the orientation was
// switched. `api` belongs to the screen `context`; once that screen is gone nothing more is
// asked or sent and the result is false.
QCoro::Task<bool> applyScreenType(QWidget *context, DeviceApi &api, std::optional<DeviceInfo> info,
                                  QString ip, int port, ScreenType type);

} // namespace vp
