// The meeting room and the availability overview taken the whole road: added from the editor's
// catalogue, saved and sent to a fake player, which must receive the exact item, the dummy
// credentials of the settings and the occupant logo under its name on the player.
#include "app_services.h"
#include "support/editor_round_trip.h"
#include "support/fake_file_picker.h"
#include "support/file_contents.h"
#include "support/fixed_clock.h"
#include "support/modal_answer.h"
#include "support/qstring_printers.h"
#include "support/room_dialog_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::childOf;
using test::waitForDialog;

// Adds a helper that adds a room through the availability editor's dialogs, on top of the shared
// room dialog fixture.
class RoomDialogsRoundTripTest : public test::RoomDialogFixture
{
  protected:
    // "Ajouter une salle", "Autre agenda", a Google calendar typed by hand.
    static void addGoogleRoom(test::ItemDialogDriver &d, const QString &name,
                              const QString &calendar)
    {
        d.press(u"addRoomButton"_s);
        // The sheet opens on the press, so the test waits for it before choosing the
        // other-calendar entry.
        childOf(waitForDialog(u"roomSheet"_s), u"otherCalendarEntry"_s)->click();
        OverlayDialog *manual = waitForDialog(u"manualRoomDialog"_s);
        childOf<QLineEdit>(manual, u"roomNameField"_s)->setText(name);
        childOf<QLineEdit>(manual, u"calendarIdField"_s)->setText(calendar);
        childOf(manual, u"saveButton"_s)->click();
        // roomMenu_0 appears once the first room is in the list, which shows the manual dialog was
        // saved.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return d.dialog()->findChild<QWidget *>(u"roomMenu_0"_s) != nullptr; }));
    }
};

TEST_F(RoomDialogsRoundTripTest, GoogleMeetingRoomCarriesTheSettingsAccount)
{
    // Drives the editor from the catalogue through to saving and returns what the fake player
    // received.
    const test::RoundTrip sent = test::addThroughEditor(
        *services, dialogs, KindId::meetingRoom, [](test::ItemDialogDriver &d) {
            // Leading and trailing spaces are typed on purpose; the expected JSON shows both
            // fields trimmed.
            d.type(u"labelField"_s, u" Salle Panoramique "_s);
            d.type(u"calendarIdField"_s, u" abcd@group.calendar.google.com "_s);
            d.press(u"saveButton"_s);
        });
    ASSERT_TRUE(sent.sent);
    // The service account email and key come from the settings, not from the dialog.
    EXPECT_TRUE(test::sameItemJson(sent.itemJson, Json::parse(R"({
        "type":"meeting_room","durationSec":3600,
        "meetingRoomCalendarId":"abcd@group.calendar.google.com",
        "meetingRoomLabel":"Salle Panoramique","bgColor":"#0B1D3A",
        "meetingRoomServiceAccountEmail":"robot@service.example",
        "meetingRoomServiceAccountKey":"DUMMY-PRIVATE-KEY"})")));
    EXPECT_TRUE(sent.files.isEmpty());
}

TEST_F(RoomDialogsRoundTripTest, OverviewSendsItsOccupantLogo)
{
    QTemporaryDir source;
    const QString logo = source.filePath(u"LOGO.PNG"_s);
    test::writeFile(logo, "occupant logo bytes");
    // The fake file picker answers the next file request with this path.
    test::fakeFiles(*services).answer(logo);
    // The fixed clock gives the same milliseconds here and after saving, so the uploaded name can
    // be built in advance; the uppercase .PNG becomes a lowercase .png.
    const QString name = u"occupant_"_s +
                         QString::number(test::fakeClock(*services).now().toMSecsSinceEpoch()) +
                         u".png"_s;

    const test::RoundTrip sent = test::addThroughEditor(
        *services, dialogs, KindId::availability, [](test::ItemDialogDriver &d) {
            addGoogleRoom(d, u"Salle A"_s, u"agenda-a"_s);
            d.press(u"roomMenu_0"_s);
            childOf(waitForDialog(u"roomActionsSheet"_s), u"action_logo"_s)->click();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return d.dialog()->findChild<QLabel *>(u"roomLogo_0"_s) != nullptr; }));
            d.type(u"titleField"_s, u"Accueil"_s);
            d.press(u"saveButton"_s);
        });
    ASSERT_TRUE(sent.sent);
    const qint64 t = test::fakeClock(*services).now().toMSecsSinceEpoch();
    const std::string logoName = json::toStd(name);
    const std::string ms = std::to_string(t);
    // The logo's name and set time are spliced into the expected JSON from the values computed
    // above.
    const Json expected = Json::parse(R"({"type":"availability","availability":{
        "kind":"meeting","showNames":true,"showCount":true,"theme":"light",
        "rooms":[{"label":"Salle A","calendarId":"agenda-a","provider":"google",
                  "logo":")" + logoName +
                                      R"(","logoSetMs":)" + ms + R"(,
                  "email":"robot@service.example","key":"DUMMY-PRIVATE-KEY"}],
        "title":"Accueil"},"durationSec":30})");
    EXPECT_TRUE(test::sameItemJson(sent.itemJson, expected));
    // Exactly one file is uploaded, under the occupant name with the bytes written above.
    EXPECT_EQ(sent.files, QList{test::UploadedFile::of(name, "occupant logo bytes")});
    ASSERT_TRUE(sent.stored);
    // The stored item's extra data carries a _legalFiles entry.
    EXPECT_TRUE(sent.stored->extra.contains("_legalFiles"));
}

TEST_F(RoomDialogsRoundTripTest, HandOverAddsTheOverviewInPlaceOfTheMeetingRoom)
{
    // One device with an empty name is stored so the player sheet has a row to pick.
    test::awaitTask(services->store.saveDevices(
        {Device{.id = u"d1"_s, .name = u""_s, .ip = u"10.0.0.7"_s, .port = 8090}}));
    const test::RoundTrip sent = test::addThroughEditor(
        *services, dialogs, KindId::meetingRoom, [](test::ItemDialogDriver &d) {
            // Ticking the hand-over box opens the availability dialog on top of the meeting room
            // editor.
            d.find<QCheckBox>(u"availabilityHandOverBox"_s)->click();
            OverlayDialog *overview = waitForDialog(u"availabilityDialog"_s);
            ASSERT_TRUE(overview);
            childOf(overview, u"addRoomButton"_s)->click();
            childOf(waitForDialog(u"roomSheet"_s), u"doorPlateEntry"_s)->click();
            childOf(waitForDialog(u"playerSheet"_s), u"playerRow_0"_s)->click();
            // The player sheet must close and the overview come back in front before its save
            // button is pressed.
            EXPECT_TRUE(test::waitUntilInFront(overview));
            childOf(overview, u"saveButton"_s)->click();
        });
    ASSERT_TRUE(sent.sent);
    // What reaches the player is the availability item, not a meeting room, with the picked
    // device's address and port.
    EXPECT_TRUE(test::sameItemJson(sent.itemJson, Json::parse(R"({"type":"availability",
        "availability":{"kind":"meeting","showNames":true,"showCount":true,"theme":"light",
        "rooms":[{"label":"Bureau 1","deviceId":"d1","host":"10.0.0.7","port":8090,
                  "screenName":""}]},"durationSec":30})")));
    EXPECT_TRUE(sent.files.isEmpty());
}

} // namespace
} // namespace vp
