#pragma once

#include "utils/json_fields.h"

#include <QString>

namespace vp {

// A change of a player's door plate, in the player's words: the body of a door request.
class DoorRequest
{
  public:
    // The plate shows `state` ("available", "busy", "dnd", "away") for `minutes`, or until
    // further notice when `minutes` is 0.
    static DoorRequest hold(const QString &state, int minutes = 0);
    // The plate follows the player's own source again (its calendar or its presence status).
    static DoorRequest automatic();

    const QString &state() const { return m_state; }
    int minutes() const { return m_minutes; }

    Json toJson() const;

  private:
    DoorRequest(QString state, int minutes);

    QString m_state;
    int m_minutes;
};

} // namespace vp
