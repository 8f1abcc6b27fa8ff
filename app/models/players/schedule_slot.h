#pragma once

#include "utils/json_fields.h"
#include "utils/precise_date_time.h"

#include <QDate>
#include <QString>

#include <optional>
#include <set>

namespace vp {

// One time slot of a player's weekly schedule. Players read the JSON form too (it travels in the
// weekly bundle), so its keys and defaults are part of what they expect.
struct ScheduleSlot
{
    QString id{};
    // localId of the programme played in the slot.
    QString programId{};
    // Weekdays, 1 = Monday ... 7 = Sunday; a set keeps them ascending and without repeats.
    std::set<int> days{};
    QString startTime = QStringLiteral("00:00"); // "HH:mm"
    QString endTime = QStringLiteral("23:59");   // "HH:mm"
    // First and last local calendar days on which the slot applies.
    std::optional<QDate> startDate{};
    std::optional<QDate> endDate{};
    QString label{};
    // Of overlapping slots, the player plays the one of higher priority.
    int priority = 0;
    bool active = true;

    // Identifier of a new slot: `now` in microseconds since the epoch, as decimal text.
    static QString newId(const PreciseDateTime &now);

    // What copyWith changes; a field left empty keeps the slot's value. A clear flag wins over a
    // date given beside it.
    struct Changes
    {
        std::optional<QString> programId{};
        std::optional<std::set<int>> days{};
        std::optional<QString> startTime{};
        std::optional<QString> endTime{};
        std::optional<QDate> startDate{};
        std::optional<QDate> endDate{};
        std::optional<QString> label{};
        std::optional<int> priority{};
        std::optional<bool> active{};
        bool clearStartDate = false;
        bool clearEndDate = false;
    };
    // The same slot (same id) with the given changes.
    ScheduleSlot copyWith(const Changes &changes) const;

    // Fails with JsonTypeError when "id" is missing or not text or a key has the wrong type;
    // a date that cannot be read is only left out.
    static ScheduleSlot fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ScheduleSlot &) const = default;
};

} // namespace vp
