#include "models/players/door_request.h"

#include <utility>

namespace vp {

DoorRequest::DoorRequest(QString state, int minutes) : m_state(std::move(state)), m_minutes(minutes)
{}

DoorRequest DoorRequest::hold(const QString &state, int minutes)
{
    return {state, minutes};
}

DoorRequest DoorRequest::automatic()
{
    return {QStringLiteral("auto"), 0};
}

Json DoorRequest::toJson() const
{
    Json body{{"state", json::text(m_state)}};
    // Without minutes the player keeps the state until it is told otherwise.
    if (m_minutes > 0) body["minutes"] = m_minutes;
    return body;
}

} // namespace vp
