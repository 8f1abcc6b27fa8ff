/*
 * Converts schedule slots between the struct and the JSON that travels to players, and applies
 * edits through copyWith. fromJson is strict about the id and the days list, throwing
 * JsonTypeError. It is lenient about dates, which parseDate turns into nothing when unreadable.
 * toJson writes dates back as yyyy-MM-dd and leaves out absent ones, so reading then writing a
 * slot drops an unreadable date.
 */
#include "models/players/schedule_slot.h"

#include "utils/iso_date.h"

namespace vp {

namespace {

QString formatDate(const QDate &date)
{
    // Zero-padded so that a date always reads like 2025-03-07, whatever the locale.
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

// A date or date-time text gives its calendar day; a time with a zone gives the day in UTC.
// Anything else, of any JSON type, gives no date: a slot with an unreadable date still loads.
std::optional<QDate> parseDate(const Json *value)
{
    if (!value || !value->is_string()) return std::nullopt;
    const QString text = json::toQString(value->get_ref<const std::string &>()).trimmed();
    if (text.isEmpty()) return std::nullopt;
    const std::optional<QDateTime> time = parseIsoDateTime(text);
    if (!time) return std::nullopt;
    // The date part always takes the first ten characters, so a zone sign or "Z" can only come
    // after them.
    const QStringView rest = QStringView(text).mid(10);
    const bool zoned =
        rest.contains(u'Z') || rest.contains(u'z') || rest.contains(u'+') || rest.contains(u'-');
    // A zoned text is moved to UTC before its day is taken, so 23:30 at -02:00 on the 7th is filed
    // under the 8th. Without a zone, the day as written is kept.
    return zoned ? time->toUTC().date() : time->date();
}

std::set<int> readDays(const Json &json)
{
    std::set<int> days;
    const Json *list = json::optArray(json, "days");
    if (!list) return days;
    for (const Json &day : *list) {
        // A single entry that is not a number rejects the whole slot. Repeats collapse in the set,
        // so [1, 1, 3] reads as {1, 3}.
        if (!day.is_number()) throw JsonTypeError("days", "une liste de nombres");
        days.insert(json::numberToInteger<int>(day));
    }
    return days;
}

} // namespace

QString ScheduleSlot::newId(const PreciseDateTime &now)
{
    // A time of 1741356309 seconds since the epoch gives the text "1741356309000000".
    return QString::number(now.toMicrosSinceEpoch());
}

ScheduleSlot ScheduleSlot::copyWith(const Changes &changes) const
{
    ScheduleSlot slot = *this;
    if (changes.programId) slot.programId = *changes.programId;
    if (changes.days) slot.days = *changes.days;
    if (changes.startTime) slot.startTime = *changes.startTime;
    if (changes.endTime) slot.endTime = *changes.endTime;
    // The dates need flags because an empty optional in Changes already means keep, so it cannot
    // also mean remove.
    if (changes.clearStartDate) {
        slot.startDate.reset();
    } else if (changes.startDate) {
        slot.startDate = changes.startDate;
    }
    if (changes.clearEndDate) {
        slot.endDate.reset();
    } else if (changes.endDate) {
        slot.endDate = changes.endDate;
    }
    if (changes.label) slot.label = *changes.label;
    if (changes.priority) slot.priority = *changes.priority;
    if (changes.active) slot.active = *changes.active;
    return slot;
}

ScheduleSlot ScheduleSlot::fromJson(const Json &json)
{
    json::requireObject(json, "slots");
    const std::optional<QString> id = json::optString(json, "id");
    // Only the id is required. A slot without times runs from 00:00 to 23:59, one without "active"
    // stays active, and one without "priority" gets 0.
    if (!id) throw JsonTypeError("id", "un texte");

    ScheduleSlot slot;
    slot.id = *id;
    slot.label = json::string(json, "label");
    slot.programId = json::string(json, "programId");
    slot.days = readDays(json);
    slot.startTime = json::string(json, "startTime", slot.startTime);
    slot.endTime = json::string(json, "endTime", slot.endTime);
    slot.startDate = parseDate(json::find(json, "startDate"));
    slot.endDate = parseDate(json::find(json, "endDate"));
    slot.priority = json::optInt<int>(json, "priority").value_or(0);
    slot.active = json::boolean(json, "active", true);
    return slot;
}

Json ScheduleSlot::toJson() const
{
    Json out = Json::object();
    out["id"] = json::text(id);
    out["label"] = json::text(label);
    out["programId"] = json::text(programId);
    Json dayList = Json::array();
    for (const int day : days) {
        dayList.push_back(day);
    }
    out["days"] = std::move(dayList);
    out["startTime"] = json::text(startTime);
    out["endTime"] = json::text(endTime);
    // Absent dates are left out rather than written as null; parseDate reads a missing key as no
    // date.
    if (startDate) out["startDate"] = json::text(formatDate(*startDate));
    if (endDate) out["endDate"] = json::text(formatDate(*endDate));
    out["priority"] = priority;
    out["active"] = active;
    return out;
}

} // namespace vp
