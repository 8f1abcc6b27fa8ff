#pragma once

#include <QDateTime>
#include <QString>

namespace vp {

// `now` written with a clock item's LDML pattern ("HH:mm", "EEEE d MMMM") in French, in the zone
// `now` carries; "--:--" when the pattern cannot be applied.
QString formatClockTime(const QString &pattern, const QDateTime &now);

} // namespace vp
