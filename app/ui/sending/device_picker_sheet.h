#pragma once

#include "models/players/device.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vp {

class BottomSheet;
class LocalStore;

struct DeviceRowText
{
    QString title;
    QString subtitle;
};

// Adds to `sheet` one row per player (objects named `rowPrefix`0, 1…); the sheet's scrolling
// body, named `listName`, scrolls them when the sheet cannot grow. A click on a row puts that
// player in `chosen`, which must outlive the sheet, and accepts the sheet.
void addDeviceRows(BottomSheet *sheet, const QList<Device> &devices, const QString &listName,
                   const QString &rowPrefix,
                   const std::function<DeviceRowText(const Device &)> &text,
                   std::optional<Device> &chosen);

// Asks which player a programme goes to, among `devices` in the order given. Returns the chosen
// player, or nothing when the sheet is dismissed. It checks nothing about the players.
QCoro::Task<std::optional<Device>> showDevicePickerSheet(QWidget *context, QList<Device> devices);

// Reads the players known to `store` and asks over `context` which one a programme goes to. A
// store that cannot be read is told in an alert titled `failureTitle`. Nothing comes back then,
// when the sheet is dismissed or when `context` is no longer shown.
QCoro::Task<std::optional<Device>> pickKnownDevice(QWidget *context, LocalStore &store,
                                                   QString failureTitle);

} // namespace vp
