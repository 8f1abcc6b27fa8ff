#pragma once

#include "models/schedule_slot.h"
#include "platform/clock.h"
#include "utils/json_fields.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vp {

// The weekly schedule of one player. The schedule screen changes `programIds`, `timeSlots`,
// `defaultProgramId` and `updatedAt` in place on the schedule it holds and stores it again;
// slots themselves are replaced by copies.
struct DeviceSchedule
{
    QString deviceId{};
    // localId of each programme the player receives, in the order chosen.
    QStringList programIds{};
    // "slots" in the JSON form; Qt reserves `slots` as a keyword.
    std::vector<ScheduleSlot> timeSlots{};
    // localId of the programme played outside every slot.
    std::optional<QString> defaultProgramId{};
    // Time of the last change, local.
    QDateTime updatedAt = QDateTime::currentDateTime();

    // Fails with JsonTypeError when "deviceId" is missing or not text, or a key or list element
    // has the wrong type. A missing or unreadable "updatedAt" becomes the clock's current time.
    static DeviceSchedule fromJson(const Json &json, const Clock &clock = SystemClock());
    Json toJson() const;

    bool operator==(const DeviceSchedule &) const = default;
};

} // namespace vp
