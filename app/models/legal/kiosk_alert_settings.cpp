/*
 * Writes the alert settings as the JSON object posted to a kiosk. Every key is always written:
 * with no watch, the window and the days become the whole day of every weekday.
 */
#include "models/legal/kiosk_alert_settings.h"

namespace vp {

QString kioskClockText(QTime time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

Json KioskAlertSettings::toJson() const
{
    Json list = Json::array();
    for (const QString &address : emails)
        list.push_back(json::text(address));
    // One digit per watched day, in ascending order because std::set is sorted: {5, 1, 3} gives
    // "135", and an empty set gives "".
    QString dayDigits = QStringLiteral("1234567");
    if (watch) {
        dayDigits.clear();
        for (int day : watch->days)
            dayDigits += QString::number(day);
    }
    Json object = Json::object();
    object["enabled"] = enabled;
    object["emails"] = std::move(list);
    object["group"] = json::text(group);
    object["delayMin"] = delayMin;
    object["from"] = json::text(watch ? kioskClockText(watch->from) : QStringLiteral("00:00"));
    object["to"] = json::text(watch ? kioskClockText(watch->to) : QStringLiteral("24:00"));
    object["days"] = json::text(dayDigits);
    object["copyVitrel"] = copy;
    return object;
}

} // namespace vp
