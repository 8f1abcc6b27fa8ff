#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>
#include <string_view>

namespace vp {

// The door plate as a player reports it (the "door" object of its reply), read as the plate
// screen shows it: a part counts only when it holds text, and a text is cut to kMaxText
// characters, so that a player gone wrong cannot fill the screen.
class DoorState
{
  public:
    static constexpr int kMaxText = 120;

    // Anything but an object reads as a plate that says nothing.
    explicit DoorState(Json door = Json::object());

    const Json &reply() const { return m_door; }

    // The name of the room behind the door.
    std::optional<QString> name() const;
    // The plate's state, in the player's words: "available", "busy", "dnd", "away", or one this
    // program does not know ("auto" while the player follows its calendar).
    std::optional<QString> state() const;
    // What the plate says of its state, when the player words it itself.
    std::optional<QString> label() const;
    // The player's own wording of a state's button, for the states it lets a room rename ("busy"
    // and "away").
    std::optional<QString> buttonLabel(std::string_view state) const;

  private:
    std::optional<QString> textOf(std::string_view key) const;

    Json m_door;
};

} // namespace vp
