#pragma once

#include "models/legal/kiosk_alert_settings.h"
#include "models/legal/kiosk_alert_state.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <set>

namespace vp {

// The outage-alert setting of the legal-notice kiosks, as the user fills it once for all the
// ticked kiosks. The kiosks send their signs of life and the maker's site sends the e-mails; this
// is only what each kiosk keeps and reports back under "legalAlerts".
struct KioskAlertForm
{
    static constexpr int kMaxAddresses = 3;
    // The site name field's limit.
    static constexpr int kMaxGroupLength = 120;
    // The delays offered, in minutes; a kiosk may report another one, which is kept.
    static constexpr int kDelays[] = {10, 15, 30, 60};

    // The alert addresses as typed.
    QString addresses{};
    // The site name: kiosks that share it form one group on the site.
    QString group{};
    int delayMin = 15;
    bool allDay = false;
    QTime from{7, 0};
    QTime to{20, 0};
    // Watched weekdays, 1 = Monday to 7 = Sunday.
    std::set<int> days{1, 2, 3, 4, 5, 6, 7};
    // The maker's service desk receives the alerts too.
    bool copy = false;

    // The setting posted to each kiosk, addresses split and the site name trimmed. With all day
    // on, the hidden window and days are not sent: the kiosk is watched around the clock.
    KioskAlertSettings settings(bool enabled) const;
    // Why the alerts cannot be turned on with this form, in the order the user fixes them; none
    // when they can. Turning them off checks nothing.
    std::optional<QString> problem() const;
    // The form filled from a kiosk's state; a value of an unexpected type leaves its field as it
    // was, except the copy flag, which is on only for true. Texts beyond what a kiosk keeps are
    // cut with "…" (see kioskTexts).
    KioskAlertForm prefilled(const KioskAlertState &state) const;

    bool operator==(const KioskAlertForm &) const = default;
};

// The addresses of a typed text: split at every run of blanks, commas and semicolons, empty
// pieces dropped, order kept.
QStringList kioskEmailList(const QString &text);

// Whether `address` may receive the alerts. Stricter than the mail settings' rule: a comma or a
// semicolon would split it on the site.
bool isKioskAlertAddress(const QString &address);

} // namespace vp
