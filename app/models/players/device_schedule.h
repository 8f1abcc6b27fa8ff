#pragma once

#include "models/players/schedule_slot.h"
#include "utils/json_fields.h"
#include "utils/precise_date_time.h"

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
    // Time of the last change, local. Whoever makes a schedule sets it from the clock; a record
    // left without one is written without "updatedAt", which reads back as the time of reading.
    PreciseDateTime updatedAt{};

    // Fails with JsonTypeError when "deviceId" is missing or not text, or a key or list element
    // has the wrong type. A missing or unreadable "updatedAt" becomes `now`.
    static DeviceSchedule fromJson(const Json &json, const QDateTime &now);
    Json toJson() const;

    bool operator==(const DeviceSchedule &) const = default;
};

} // namespace vp
