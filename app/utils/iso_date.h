#pragma once

#include "utils/precise_date_time.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace vp {

// Stored times (programme and schedule updates, last-seen times of players) are local times in
// the extended ISO-8601 form without zone, with milliseconds, and three more digits when the
// microseconds are not zero: "2024-05-15T09:30:00.250", "2024-05-15T09:30:00.250042". An invalid
// time gives the empty text: writers check `isValid()` first and never store that.
QString formatLocalIso(const PreciseDateTime &time);

// Reads any ISO-8601 date-time we may meet in stored data or player answers:
// "yyyy-MM-dd", then optionally "T" or a space and "HH:mm", ":ss" and 1 to 9 fraction digits,
// then optionally "Z", "+hh:mm", "+hhmm" or "+hh". With a zone the time is converted to local
// time; without one it is taken as local time, moved forward past a daylight-saving gap. Fraction
// digits beyond the microsecond are dropped. Anything else gives nullopt.
std::optional<PreciseDateTime> parseIsoDateTime(QStringView text);

} // namespace vp
