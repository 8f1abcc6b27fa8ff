/*
 * Reads the plate object held by DoorState. Each getter goes through textOf, which gives text only
 * for a key holding a JSON string, cut to kMaxText characters. buttonLabel maps each of the two
 * renameable states to its own key.
 */
#include "models/players/door_state.h"

#include <utility>

namespace vp {

DoorState::DoorState(Json door) : m_door(door.is_object() ? std::move(door) : Json::object())
{}

std::optional<QString> DoorState::textOf(std::string_view key) const
{
    const auto found = m_door.find(key);
    if (found == m_door.end() || !found->is_string()) return std::nullopt;
    // left() counts UTF-16 units, so a 200-character name comes back as its first 120.
    return QString::fromStdString(found->get<std::string>()).left(kMaxText);
}

std::optional<QString> DoorState::name() const
{
    return textOf("name");
}

std::optional<QString> DoorState::state() const
{
    return textOf("state");
}

std::optional<QString> DoorState::label() const
{
    return textOf("label");
}

std::optional<QString> DoorState::buttonLabel(std::string_view state) const
{
    if (state == "busy") return textOf("busyLabel");
    if (state == "away") return textOf("awayLabel");
    return std::nullopt;
}

} // namespace vp
