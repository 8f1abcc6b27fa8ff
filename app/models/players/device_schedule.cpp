/*
 * Reads and writes one player's weekly schedule: the programme list, the time slots (each parsed
 * by ScheduleSlot), the default programme and the time of the last change. That time comes from
 * the caller's clock when the JSON has none.
 */
#include "models/players/device_schedule.h"

#include "utils/iso_date.h"

namespace vp {

DeviceSchedule DeviceSchedule::fromJson(const Json &json, const QDateTime &now)
{
    json::requireObject(json, "planning");
    const std::optional<QString> deviceId = json::optString(json, "deviceId");
    if (!deviceId) throw JsonTypeError("deviceId", "un texte");

    DeviceSchedule schedule;
    schedule.deviceId = *deviceId;
    if (const Json *ids = json::optArray(json, "programIds")) {
        for (const Json &id : *ids) {
            // One non-text id fails the whole read rather than being skipped.
            if (!id.is_string()) throw JsonTypeError("programIds", "une liste de textes");
            schedule.programIds.append(json::toQString(id.get_ref<const std::string &>()));
        }
    }
    if (const Json *list = json::optArray(json, "slots")) {
        // Sizes the vector once for every slot in the list.
        schedule.timeSlots.reserve(list->size());
        for (const Json &slot : *list) {
            schedule.timeSlots.push_back(ScheduleSlot::fromJson(slot));
        }
    }
    schedule.defaultProgramId = json::optString(json, "defaultProgramId");
    const std::optional<QString> updated = json::optString(json, "updatedAt");
    // An absent and an unparsable updatedAt both fall back to now: "hier" reads as the time of
    // reading.
    schedule.updatedAt =
        (updated ? parseIsoDateTime(*updated) : std::nullopt).value_or(PreciseDateTime(now));
    return schedule;
}

Json DeviceSchedule::toJson() const
{
    Json out = Json::object();
    out["deviceId"] = json::text(deviceId);
    Json ids = Json::array();
    for (const QString &id : programIds) {
        ids.push_back(json::text(id));
    }
    out["programIds"] = std::move(ids);
    Json slotList = Json::array();
    for (const ScheduleSlot &slot : timeSlots) {
        slotList.push_back(slot.toJson());
    }
    out["slots"] = std::move(slotList);
    if (defaultProgramId) out["defaultProgramId"] = json::text(*defaultProgramId);
    // An invalid time is left out, so reading the record back gives the reader's now.
    if (updatedAt.isValid()) out["updatedAt"] = json::text(formatLocalIso(updatedAt));
    return out;
}

} // namespace vp
