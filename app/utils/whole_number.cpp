/*
 * Parses user-typed whole numbers and turns duration fields into seconds with a fallback.
 */
#include "utils/whole_number.h"

namespace vp {

std::optional<int> readWholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype digitsFrom = 0;
    if (trimmed.startsWith(QLatin1Char('+')) || trimmed.startsWith(QLatin1Char('-')))
        digitsFrom = 1;
    // An empty text or a lone sign has no digits, so it is unreadable.
    if (trimmed.size() == digitsFrom) return std::nullopt;
    for (qsizetype i = digitsFrom; i < trimmed.size(); ++i) {
        if (trimmed.at(i) < QLatin1Char('0') || trimmed.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    // Digits alone can still overflow: "3000000000" passes the loop, but toInt fails on it.
    if (!ok) return std::nullopt;
    return value;
}

int durationFromText(const QString &text, int fallback, int lowest)
{
    const std::optional<int> value = readWholeNumber(text);
    // With lowest 1, "0" or "abc" gives fallback, and "45" gives 45.
    if (!value || *value < lowest) return fallback;
    return *value;
}

} // namespace vp
