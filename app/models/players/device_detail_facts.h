#pragma once

#include "models/players/device.h"
#include "models/players/device_info.h"
#include "models/players/screen_type.h"

#include <QList>
#include <QString>

#include <optional>

namespace vp {

// One line of a player's information card.
struct DeviceInfoRow
{
    QString label;
    QString value;

    bool operator==(const DeviceInfoRow &) const = default;
};

// The version of the programme a player plays, for people: "dd/MM/yyyy HH:mm" in local time when
// it reads as a date-time, the text as it is otherwise, "—" when there is none.
QString formatPlaylistVersion(const std::optional<QString> &version);

// The lines of the information card, in their order, each present only when it has something
// to say.
QList<DeviceInfoRow> deviceInfoRows(const DeviceInfo &info);

// The shape the player's own measures suggest, ignoring the type it names: none without
// information.
std::optional<ScreenType> detectedScreenType(const std::optional<DeviceInfo> &info);

// The type the detail screen shows: the stored one, else (once the player has answered) the one
// it names, else the detected one.
std::optional<ScreenType> currentScreenType(const Device &device,
                                            const std::optional<DeviceInfo> &info);

} // namespace vp
