#pragma once

#include <QString>
#include <QtGlobal>

namespace vp {

// The thousands separator of French numbers, the narrow no-break space that Qt's French locale
// also writes: a number never breaks across two lines.
inline constexpr char16_t kThousandsSeparator = u'\u202F';

// A whole number as a French text shows it: "10 000", "1 234 567", "999", "-2 500", its digits
// grouped by three from the right.
QString frenchInteger(qint64 value);

} // namespace vp
