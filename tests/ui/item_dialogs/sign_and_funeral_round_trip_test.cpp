// The door sign and the funeral room taken the whole road: added from the editor's catalogue,
// saved and sent to a fake player, which must receive the exact item, the settings' calendar
// account for a Google sign and the deceased's photo uploaded with the funeral room.
#include "app_services.h"
#include "support/editor_round_trip.h"
#include "support/fake_file_picker.h"
#include "support/file_contents.h"
#include "support/qstring_printers.h"
#include "support/room_dialog_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// The fixture supplies `services` and `dialogs` to both tests; it adds nothing of its own.
class SignAndFuneralRoundTripTest : public test::RoomDialogFixture
{
};

TEST_F(SignAndFuneralRoundTripTest, GoogleDoorSignCarriesTheSettingsAccount)
{
    // The steps run inside the dialog that the editor's catalogue opens for a door sign, and the
    // returned RoundTrip holds what the fake player received.
    const test::RoundTrip sent =
        test::addThroughEditor(*services, dialogs, KindId::doorSign, [](test::ItemDialogDriver &d) {
            // The blanks around the name are typed on purpose; the expected item has "Camille
            // Martin" trimmed.
            d.type(u"nameField"_s, u" Camille Martin "_s);
            d.type(u"roleField"_s, u"Responsable commerciale"_s);
            // Choosing Google is what makes the saved sign carry the settings' account; the email
            // and key in the expected item are never typed here.
            d.press(u"providerGoogle"_s);
            d.type(u"calendarIdField"_s, u" camille@exemple.fr "_s);
            d.press(u"saveButton"_s);
        });
    // ASSERT, not EXPECT, because the checks below read a send that must have happened.
    ASSERT_TRUE(sent.sent);
    // Every field not set by the steps (logo, buttons, busy label, theme and the 3600 s duration)
    // is the form's default.
    EXPECT_TRUE(test::sameItemJson(sent.itemJson, Json::parse(R"({"type":"door_sign",
        "door":{"name":"Camille Martin","role":"Responsable commerciale","showLogo":true,
                "buttons":true,"busyLabel":"Occupée","theme":"light",
                "calendarId":"camille@exemple.fr","provider":"google",
                "email":"robot@service.example","key":"DUMMY-PRIVATE-KEY"},
        "durationSec":3600})")));
    // A door sign has no media, so nothing may be uploaded with it.
    EXPECT_TRUE(sent.files.isEmpty());
}

TEST_F(SignAndFuneralRoundTripTest, FuneralRoomTravelsWithItsPhoto)
{
    // The directory and the photo inside it are deleted when the test ends.
    QTemporaryDir source;
    const QString photo = source.filePath(u"Portrait.JPG"_s);
    test::writeFile(photo, "portrait bytes");
    // The fake picker must be primed before the photo button is pressed; it answers that press
    // with `photo`.
    test::fakeFiles(*services).answer(photo);

    const test::RoundTrip sent =
        test::addThroughEditor(*services, dialogs, KindId::funeral, [](test::ItemDialogDriver &d) {
            d.press(u"choosePhotoButton"_s);
            // The copy of the photo can finish later than the press, so the test waits until the
            // button text changes instead of reading it at once.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return d.find<QPushButton>(u"choosePhotoButton"_s)->text() == u"Changer la photo"_s;
            }));
            d.type(u"firstNameField"_s, u"Jeanne"_s);
            d.type(u"lastNameField"_s, u"Durand"_s);
            d.type(u"headerTextField"_s, u"Salon 1"_s);
            // One click turns the occupancy switch on, which gives `funeralOccupancyEnabled:
            // true`.
            d.find<QCheckBox>(u"occupancySwitch"_s)->click();
            d.press(u"saveButton"_s);
        });
    ASSERT_TRUE(sent.sent);
    // The saved item must point to a local copy of the photo; without it, nothing would be
    // uploaded.
    ASSERT_TRUE(sent.item.localFilePath);
    // The upload name is "media_0.jpg", not "Portrait.JPG", so the name is replaced and the
    // extension lower-cased; the unfilled fields are sent as empty strings or false.
    EXPECT_TRUE(test::sameItemJson(sent.itemJson, Json::parse(R"({"type":"funeral",
        "fileName":"media_0.jpg","durationSec":30,"funeralFirstName":"Jeanne",
        "funeralLastName":"Durand","funeralBirthDate":"","funeralDeathDate":"",
        "funeralHeaderText":"Salon 1","funeralSecondaryText":"","funeralCeremonyEnabled":false,
        "funeralQrEnabled":false,"funeralOccupancyEnabled":true,
        "funeralOccupiedMessage":"Une famille se recueille, merci de votre discrétion"})")));
    // The player gets exactly one file, under the name the item refers to and with the bytes
    // written above.
    EXPECT_EQ(sent.files, QList{test::UploadedFile::of(u"media_0.jpg"_s, "portrait bytes")});
}

} // namespace
} // namespace vp
