#pragma once

#include "models/device.h"

#include <QList>

#include <optional>

class QWidget;

namespace vp {

// Asks which player a programme goes to, among `devices` in the order given. Returns the chosen
// player, or nothing when the sheet is dismissed. It checks nothing about the players.
std::optional<Device> showDevicePickerSheet(QWidget *parent, const QList<Device> &devices);

} // namespace vp
