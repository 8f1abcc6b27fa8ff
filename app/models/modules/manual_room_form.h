#pragma once

#include "models/accounts/ms365_connection.h"
#include "models/modules/availability_room.h"
#include <QString>

#include <optional>

namespace vp {

// The form of a room typed by hand for the availability overview ("Autre agenda"): a Google
// calendar, or the address of a Microsoft 365 room with its organisation. The form starts empty;
// `room` gives the room the overview lists.
class ManualRoomForm
{
  public:
    static QString google() { return AvailabilityRoom::google(); }
    static QString microsoft() { return AvailabilityRoom::microsoft(); }

    // As typed; the form trims them.
    QString name{};
    QString calendar{};
    // google() or microsoft().
    QString provider = google();
    // The Microsoft 365 organisation chosen for the room, when there is one.
    std::optional<Ms365Connection> organisation{};

    bool isMicrosoft() const { return provider == microsoft(); }
    // A name and a calendar; for Microsoft 365 also an organisation ready for room calendars and
    // a calendar that is a mail address.
    bool isValid() const;
    // The trimmed name and calendar, the provider, and for Microsoft 365 with an organisation its
    // credentials and screen key.
    AvailabilityRoom room() const;
};

} // namespace vp
