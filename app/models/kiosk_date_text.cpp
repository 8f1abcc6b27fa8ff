/*
 * Formats values reported by kiosks for display. It turns a date-time text into short French day,
 * month and time, reads a flag that counts only as JSON true, and collects a capped list of
 * shortened texts. The cutting helpers pass straight through to the shared text utilities.
 */
#include "models/kiosk_date_text.h"

#include "utils/iso_date.h"
#include "utils/outside_text.h"

#include <QStringList>

namespace vp {

std::optional<QString> kioskDateText(const Json &value)
{
    if (!value.is_string()) return std::nullopt;
    const std::optional<PreciseDateTime> time =
        parseIsoDateTime(QString::fromStdString(value.get<std::string>()));
    if (!time) return std::nullopt;
    // Any time of day is shown on two-digit hours and minutes, with the year left out.
    return time->toString(QStringLiteral("dd/MM 'à' HH:mm"));
}

bool kioskFlag(const Json &object, const char *key)
{
    if (!object.is_object()) return false;
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

QStringList kioskTexts(const Json &object, const char *key)
{
    QStringList texts;
    if (!object.is_object()) return texts;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return texts;
    for (const Json &element : *it) {
        if (!element.is_string()) continue;
        // After kKioskListLimit texts, a final "…" is added only if another string element
        // follows, and reading then stops.
        if (texts.size() == kKioskListLimit) {
            texts.append(QStringLiteral("…"));
            break;
        }
        // Each element is shortened by kioskCut with its default length.
        texts.append(kioskCut(QString::fromStdString(element.get<std::string>())));
    }
    return texts;
}

QString kioskCut(QStringView text, qsizetype maxLength)
{
    return cutWithEllipsis(text, maxLength);
}

QString kioskShown(QStringView text, qsizetype maxLength)
{
    return shownFromOutside(text, maxLength);
}

} // namespace vp
