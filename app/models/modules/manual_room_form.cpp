/*
 * Checks a hand-typed room and turns it into the AvailabilityRoom the overview lists, trimming the
 * name and calendar in both steps.
 */
#include "models/modules/manual_room_form.h"

#include <utility>

namespace vp {

bool ManualRoomForm::isValid() const
{
    const QString trimmedCalendar = calendar.trimmed();
    if (name.trimmed().isEmpty() || trimmedCalendar.isEmpty()) return false;
    if (!isMicrosoft()) return true;
    // For Microsoft 365 the organisation needs a non-empty screen key and the calendar needs an
    // '@'; a calendar without one fails.
    return organisation && !organisation->screenKey.isEmpty() &&
           trimmedCalendar.contains(QLatin1Char('@'));
}

AvailabilityRoom ManualRoomForm::room() const
{
    std::optional<AvailabilityRoom::Organisation> chosen;
    // An organisation left chosen is ignored for Google, so only Microsoft 365 rooms carry one.
    if (isMicrosoft() && organisation)
        chosen =
            AvailabilityRoom::Organisation{organisation->credentials(), organisation->screenKey};
    return AvailabilityRoom::calendar(name.trimmed(), calendar.trimmed(), provider,
                                      std::move(chosen));
}

} // namespace vp
