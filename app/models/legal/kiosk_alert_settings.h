#pragma once

#include "utils/json_fields.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <set>

namespace vp {

// The outage-alert setting posted to a legal-notice kiosk: the body of its alert settings
// request, which the kiosk keeps and reports back under "legalAlerts".
struct KioskAlertSettings
{
    // The hours and days the kiosk is watched.
    struct Watch
    {
        QTime from;
        QTime to;
        // 1 = Monday to 7 = Sunday.
        std::set<int> days;
    };

    bool enabled = false;
    QStringList emails{};
    // The site name: kiosks that share it form one group on the site.
    QString group{};
    int delayMin = 15;
    // None when the kiosk is watched around the clock, every day.
    std::optional<Watch> watch{};
    // The maker's service desk receives the alerts too.
    bool copy = false;

    // The object posted, keys in the order the kiosks have always received them ("enabled"
    // first). Around the clock is sent as the whole day ("00:00" to "24:00") of the whole week.
    Json toJson() const;
};

// "07:00".
QString kioskClockText(QTime time);

} // namespace vp
