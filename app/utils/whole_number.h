#pragma once

#include <QString>

#include <optional>

namespace vp {

// A whole number typed by the user: decimal digits with an optional "+" or "-", blanks around
// ignored. Anything else, and a value outside `int`, is unreadable.
std::optional<int> readWholeNumber(const QString &text);

// The seconds typed in a duration field: the number when it is at least `lowest`, otherwise
// `fallback`. There is no upper limit.
int durationFromText(const QString &text, int fallback, int lowest = 1);

} // namespace vp
