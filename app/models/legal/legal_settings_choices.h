#pragma once

#include <QList>
#include <QString>

namespace vp {

// A value a chip of the board's settings stores, with the text it shows.
struct LegalSettingChoice
{
    int value = 0;
    QString label;

    bool operator==(const LegalSettingChoice &) const = default;
};

// How long the kiosk waits without a touch before its home page comes back, in seconds.
const QList<LegalSettingChoice> &legalInactivityChoices();
// How long the kiosk waits without a touch before it passes to the programme's other items, in
// minutes; 0 never.
const QList<LegalSettingChoice> &legalIdleSwitchChoices();

// The chip that shows `value`, or -1 when no chip offers it (a board written elsewhere may hold
// any number; it is kept as it is until the user taps a chip).
int legalChoiceIndex(const QList<LegalSettingChoice> &choices, int value);

// Whether the kiosk ever leaves the board for the programme's other items, and so whether what
// follows them matters.
bool legalIdleSwitches(int idleSwitchMin);

// The grey line under the choice of what follows the other items.
QString legalIdleLoopNote(bool loop);

} // namespace vp
