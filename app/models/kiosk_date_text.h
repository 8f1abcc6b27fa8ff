#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// A date-time reported by a kiosk (ISO-8601 text) as the kiosk screens show it: local day and
// month, then hour and minute, each on two digits, without the year ("03/03 à 09:05"). None when
// the value is not a date-time text.
std::optional<QString> kioskDateText(const Json &value);

// Whether `object` holds the JSON value true under `key`: the kiosks' flags count only then.
bool kioskFlag(const Json &object, const char *key);

// The text elements of the array under `key`, in order; empty when it is not an array.
QStringList kioskTexts(const Json &object, const char *key);

} // namespace vp
