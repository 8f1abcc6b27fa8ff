// The door plate in the player's words: what is read of the plate it reports, and the body of a
// change.
#include "models/players/door_request.h"
#include "models/players/door_state.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vp;

namespace {

// Wraps a UTF-8 literal in an optional so it can be compared with what the plate getters return.
std::optional<QString> text(const char *value)
{
    return QString::fromUtf8(value);
}

} // namespace

TEST(DoorState, ReadsOnlyTextAndCutsItShort)
{
    const QString longName(DoorState::kMaxText + 30, QLatin1Char('x'));
    struct Case
    {
        const char *name;
        Json door;
        std::optional<QString> roomName, state, label;
    };
    // Only string values are read. Numbers, null and arrays count as missing. An empty string is
    // kept as a value. Text longer than kMaxText is cut to kMaxText characters. A non-object or
    // null plate leaves all three parts empty.
    const Case cases[] = {
        {"whole plate",
         {{"name", "Salle Orion"}, {"state", "busy"}, {"label", "En réunion"}},
         text("Salle Orion"),
         text("busy"),
         text("En réunion")},
        {"parts of other kinds count as missing",
         {{"name", 12}, {"state", nullptr}, {"label", Json::array({"x"})}},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"empty texts are texts", {{"name", ""}, {"state", ""}}, text(""), text(""), std::nullopt},
        {"a long text is cut",
         {{"name", longName.toStdString()}},
         longName.left(DoorState::kMaxText),
         std::nullopt,
         std::nullopt},
        {"not an object", Json::array({"busy"}), std::nullopt, std::nullopt, std::nullopt},
        {"nothing", Json(), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DoorState door(c.door);
        EXPECT_EQ(door.name(), c.roomName);
        EXPECT_EQ(door.state(), c.state);
        EXPECT_EQ(door.label(), c.label);
    }
    // A plate that is not an object replies with an empty object.
    EXPECT_EQ(DoorState(Json::array()).reply(), Json::object());
}

TEST(DoorState, OnlyTheBusyAndAwayButtonsTakeTheRoomsWording)
{
    const DoorState door(Json{{"busyLabel", "En rendez-vous"},
                              {"awayLabel", "En visite"},
                              {"availableLabel", "Entrez"},
                              {"dndLabel", "Silence"}});
    // Only busy and away take their wording from busyLabel and awayLabel. available and dnd give
    // nullopt even when labels for them are present. A label that is not a string also gives
    // nullopt.
    EXPECT_EQ(door.buttonLabel("busy"), text("En rendez-vous"));
    EXPECT_EQ(door.buttonLabel("away"), text("En visite"));
    EXPECT_EQ(door.buttonLabel("available"), std::nullopt);
    EXPECT_EQ(door.buttonLabel("dnd"), std::nullopt);
    EXPECT_EQ(DoorState(Json{{"busyLabel", true}}).buttonLabel("busy"), std::nullopt);
}

TEST(DoorRequest, WritesTheStateThenTheMinutesOfATimedChangeOnly)
{
    struct Case
    {
        DoorRequest request;
        const char *body;
    };
    // The state is written first. minutes is written only for a positive duration, so a zero or
    // absent duration writes the state alone. automatic() writes the state "auto".
    const Case cases[] = {
        {DoorRequest::hold(QStringLiteral("busy"), 30), R"({"state":"busy","minutes":30})"},
        {DoorRequest::hold(QStringLiteral("away"), 120), R"({"state":"away","minutes":120})"},
        {DoorRequest::hold(QStringLiteral("dnd"), 0), R"({"state":"dnd"})"},
        {DoorRequest::hold(QStringLiteral("available")), R"({"state":"available"})"},
        {DoorRequest::automatic(), R"({"state":"auto"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(c.request.toJson().dump(), c.body);
    }
}
