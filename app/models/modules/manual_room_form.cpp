#include "models/modules/manual_room_form.h"

namespace vp {

bool ManualRoomForm::isValid() const
{
    const QString trimmedCalendar = calendar.trimmed();
    if (name.trimmed().isEmpty() || trimmedCalendar.isEmpty()) return false;
    if (!isMicrosoft()) return true;
    return organisation && !organisation->screenKey.isEmpty() &&
           trimmedCalendar.contains(QLatin1Char('@'));
}

Json ManualRoomForm::write() const
{
    Json room = Json::object();
    room["label"] = json::text(name.trimmed());
    room["calendarId"] = json::text(calendar.trimmed());
    room["provider"] = json::text(provider);
    if (isMicrosoft() && organisation) {
        room["email"] = json::text(organisation->credentials());
        room["key"] = json::text(organisation->screenKey);
    }
    return room;
}

} // namespace vp
