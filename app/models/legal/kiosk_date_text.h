#pragma once

#include "utils/json_fields.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace vp {

// A date-time reported by a kiosk (ISO-8601 text) as the kiosk screens show it: local day and
// month, then hour and minute, each on two digits, without the year ("03/03 à 09:05"). None when
// the value is not a date-time text.
std::optional<QString> kioskDateText(const Json &value);

// Whether `object` holds the JSON value true under `key`: the kiosks' flags count only then.
bool kioskFlag(const Json &object, const char *key);

// What a kiosk reports is taken up to these bounds, far beyond what a kiosk keeps (it holds 3
// alert addresses, and an address or a host name is shorter than 256 characters), so that a kiosk
// gone wrong cannot freeze a screen or fill a field with megabytes.
inline constexpr qsizetype kKioskTextLimit = 256;
inline constexpr qsizetype kKioskListLimit = 10;
// A kiosk's object holds a dozen members; no screen reads past these many.
inline constexpr qsizetype kKioskMembersLimit = 64;

// What a kiosk reports, kept to what the screens read of it, so that a kiosk reporting megabytes
// costs a few kilobytes once read: each text past 4 × (kKioskTextLimit + 1) bytes cut (at a
// character) and marked with a final "…", which every reader then cuts exactly where it would
// have cut the whole text; each list until it holds kKioskListLimit + 1 texts, and each list and
// object to its first kKioskMembersLimit elements; numbers and flags as they came.
Json kioskBounded(const Json &value);

// `text` cut to `maxLength` characters, the cut marked with a final "…". Only the part kept is
// copied.
QString kioskCut(QStringView text, qsizetype maxLength = kKioskTextLimit);

// A text a kiosk reports as a screen shows it: the invisible controls dropped and the rest cut
// like kioskCut. Only the beginning of a long text is looked at.
QString kioskShown(QStringView text, qsizetype maxLength = kKioskTextLimit);

// The text elements of the array under `key`, in order, each cut by kioskCut; empty when it is
// not an array. Past kKioskListLimit texts, one more element "…" says that the list goes on.
QStringList kioskTexts(const Json &object, const char *key);

} // namespace vp
