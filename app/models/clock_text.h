#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vp {

// `now` written with a clock item's LDML pattern ("HH:mm", "EEEE d MMMM") in French, in the zone
// `now` carries; an empty pattern writes an empty text. None when ICU refuses the pattern (or
// `now` is not a time), which the tiles show as "--:--" and the clock dialog as an error.
std::optional<QString> formatClockTime(const QString &pattern, const QDateTime &now);

} // namespace vp
