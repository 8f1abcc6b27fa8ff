#pragma once

#include "utils/json_fields.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <set>

namespace vp {

// The outage-alert setting a legal-notice kiosk reports (its "legalAlerts" object), read as the
// alert screen shows it and fills its form from it. A part of an unexpected type counts as
// missing; the kiosk's flags count only when they are true.
class KioskAlertState
{
  public:
    // Anything but an object reads as a kiosk whose alerts are not set.
    explicit KioskAlertState(Json report = Json::object());

    // The alerts are on ("enabled" is true).
    bool enabled() const;
    // The alert addresses, when the kiosk reports a list: its texts, each cut by kioskCut, and
    // "…" after kKioskListLimit of them (see kioskTexts).
    std::optional<QStringList> emails() const;
    // The site name, when the kiosk reports one, as it reports it.
    std::optional<QString> group() const;
    // The delay in minutes, whole.
    std::optional<int> delayMin() const;
    // The watch starts at "00:00" and ends at "24:00" or "00:00": the kiosk is watched around
    // the clock.
    bool allDay() const;
    // The start and end of the watch. "24:00", the end of the day, is no time of day: none.
    std::optional<QTime> from() const;
    std::optional<QTime> to() const;
    // The watched weekdays, when the kiosk reports some: the digits of its text.
    std::optional<std::set<int>> days() const;
    // The maker's service desk receives the alerts too.
    bool copy() const;

    // The line under the kiosk on the alert screen.
    QString line() const;

  private:
    std::optional<QString> textOf(const char *key) const;

    Json m_report;
};

// "hh:mm" as a kiosk reports it: two whole numbers around one ":", hour clamped to 0..23 and
// minute to 0..59. None for anything else.
std::optional<QTime> readKioskTime(const Json &value);

} // namespace vp
