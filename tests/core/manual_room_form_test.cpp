// The form of a room typed by hand: when it can be added, and the room record it gives.
#include "models/modules/manual_room_form.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace vp;

namespace {

// Builds an organisation connection with fixed values and the given screen key. Passing an empty
// QString gives the "organisation without its screen key" case, which must make the form invalid.
Ms365Connection organisation(const QString &screenKey)
{
    Ms365Connection connection{QStringLiteral("org1"), QStringLiteral("s3cret")};
    connection.screenKey = screenKey;
    return connection;
}

} // namespace

TEST(ManualRoomForm, AddsOnlyACompleteRoomAndWritesItsRecord)
{
    const Ms365Connection ready = organisation(QStringLiteral("cle"));
    // The room record's "email" must equal the connection's credentials() text, so the expected
    // value is taken from the same call rather than written out.
    const std::string credentials = ready.credentials().toStdString();
    // Each row pairs a form with whether isValid() should accept it and, for accepted forms only,
    // the exact record room() must produce. Rejected rows leave room empty because it is never
    // read.
    const struct
    {
        const char *label;
        ManualRoomForm form;
        bool valid;
        // The expected room: names and calendars come back trimmed, "provider" is "google" when
        // the form's provider is left unset, and Microsoft 365 rooms add "email" and "key" from
        // the organisation.
        Json room;
    } cases[] = {
        {"Google, trimmed",
         {.name = QStringLiteral("  Horizon "), .calendar = QStringLiteral(" cal@group ")},
         true,
         {{"label", "Horizon"}, {"calendarId", "cal@group"}, {"provider", "google"}}},
        {"no name", {.name = QStringLiteral("  "), .calendar = QStringLiteral("cal")}, false, {}},
        {"no calendar",
         {.name = QStringLiteral("Horizon"), .calendar = QStringLiteral(" ")},
         false,
         {}},
        {"Microsoft 365 with its organisation",
         {.name = QStringLiteral("Horizon"),
          .calendar = QStringLiteral("horizon@exemple.fr"),
          .provider = ManualRoomForm::microsoft(),
          .organisation = ready},
         true,
         {{"label", "Horizon"},
          {"calendarId", "horizon@exemple.fr"},
          {"provider", "ms365"},
          {"email", credentials},
          {"key", "cle"}}},
        {"Microsoft 365 without an organisation",
         {.name = QStringLiteral("Horizon"),
          .calendar = QStringLiteral("horizon@exemple.fr"),
          .provider = ManualRoomForm::microsoft()},
         false,
         {}},
        {"Microsoft 365, organisation without its screen key",
         {.name = QStringLiteral("Horizon"),
          .calendar = QStringLiteral("horizon@exemple.fr"),
          .provider = ManualRoomForm::microsoft(),
          .organisation = organisation(QString())},
         false,
         {}},
        {"Microsoft 365, not a mail address",
         {.name = QStringLiteral("Horizon"),
          .calendar = QStringLiteral("horizon"),
          .provider = ManualRoomForm::microsoft(),
          .organisation = ready},
         false,
         {}},
        {"Google keeps no organisation",
         {.name = QStringLiteral("Horizon"),
          .calendar = QStringLiteral("cal"),
          .organisation = ready},
         true,
         {{"label", "Horizon"}, {"calendarId", "cal"}, {"provider", "google"}}},
    };
    for (const auto &c : cases) {
        // SCOPED_TRACE attaches the row's label to every failure inside this iteration, so a
        // failing case is identifiable.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.form.isValid(), c.valid);
        if (c.valid) {
            // Comparing the dump() text checks the whole record, so an extra key such as an
            // organisation left on a Google room fails the case.
            EXPECT_EQ(c.form.room().toJson().dump(), c.room.dump());
        }
    }
}
