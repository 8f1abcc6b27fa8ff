// Text slides taken the whole road: added from the editor's catalogue or edited from their tile,
// saved, and sent to a fake player, which must receive the exact item and its background photo.
#include "app_services.h"
#include "support/editor_round_trip.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "support/file_contents.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/item_dialogs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

class TextSlideRoundTripTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The registry is filled once per test from the fake services, and both tests below open
        // their dialogs through it.
        registerItemDialogs(dialogs, *services);
        // A failed ASSERT here ends only SetUp, so the photo is written only into a directory that
        // exists.
        ASSERT_TRUE(source.isValid());
        test::writeFile(photo, photoBytes);
    }

    // Each test gets its own fake services, so primed picker answers and uploads do not carry over
    // between tests.
    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
    QTemporaryDir source;
    // Declared after source because member initializers run in declaration order, and this path is
    // taken from source.
    const QString photo = source.filePath(u"PHOTO.JPG"_s);
    // The same bytes back both photo files, so every expected upload below can be compared against
    // them byte for byte.
    const QByteArray photoBytes = "a background photo";
};

TEST_F(TextSlideRoundTripTest, ThePlayerGetsTheExactItemAndItsPhoto)
{
    // The stored item points at a real file holding the photo bytes, so the edit road has
    // something to send to the player.
    const QString photoCopy = source.filePath(u"text_bg_1.jpg"_s);
    test::writeFile(photoCopy, photoBytes);
    // The edited cases expect this item's values back: 9 seconds, #112233, left alignment, and
    // font size 40 serialised as 40.0.
    const PlaylistItem stored = PlaylistItem::textSlide({.id = u"t1"_s,
                                                         .durationSec = 9,
                                                         .text = u"Bonjour"_s,
                                                         .bgColor = u"#112233"_s,
                                                         .textColor = u"#FFFFFF"_s,
                                                         .fontSize = 40,
                                                         .textAlign = u"left"_s,
                                                         .localFilePath = photoCopy});
    const auto add = [this](test::DialogSteps steps) {
        return test::addThroughEditor(*services, dialogs, u"Texte"_s, std::move(steps));
    };
    // stored is captured by value, so each edit case starts from the same item whatever an earlier
    // case did.
    const auto edit = [this, stored](test::DialogSteps steps) {
        return test::editThroughEditor(*services, dialogs, stored, std::move(steps));
    };
    // Whatever the source is called (PHOTO.JPG or text_bg_1.jpg), the player receives it as
    // media_0.jpg with unchanged bytes.
    const QList<test::UploadedFile> withPhoto = {
        test::UploadedFile::of(u"media_0.jpg"_s, photoBytes)};
    // road is the add or edit path, picks says whether the fake picker must be primed first, and
    // json and files are what the player must receive.
    struct Case
    {
        const char *name;
        std::function<test::RoundTrip(test::DialogSteps)> road;
        bool picks;
        test::DialogSteps steps;
        const char *json;
        QList<test::UploadedFile> files;
    };
    const Case cases[] = {
        {"new, with a photo", add, true,
         [](test::ItemDialogDriver &d) {
             // The leading blanks and trailing newline are trimmed, giving "Soldes d'hiver" in the
             // expected JSON.
             d.type(u"textField"_s, u"  Soldes d'hiver \n"_s);
             // This pick is answered by the photo path primed before the case runs.
             test::pickPhotoInRow(d);
             // " 12 " is read as 12 despite its blanks.
             d.type(u"durationField"_s, u" 12 "_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"text","durationSec":12,"text":"Soldes d'hiver","bgColor":"#0B3D5C","textColor":"#FFFFFF","fontSize":48.0,"textAlign":"center","fileName":"media_0.jpg"})",
         withPhoto},
        {"new, no photo",
         add,
         false,
         [](test::ItemDialogDriver &d) { d.press(u"saveButton"_s); },
         R"({"type":"text","durationSec":6,"text":"Bienvenue chez nous !","bgColor":"#0B3D5C","textColor":"#FFFFFF","fontSize":48.0,"textAlign":"center"})",
         {}},
        {"edited, photo kept", edit, false,
         [](test::ItemDialogDriver &d) {
             d.type(u"textField"_s, u"Au revoir"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"text","durationSec":9,"text":"Au revoir","bgColor":"#112233","textColor":"#FFFFFF","fontSize":40.0,"textAlign":"left","fileName":"media_0.jpg"})",
         withPhoto},
        {"edited, photo removed",
         edit,
         false,
         [](test::ItemDialogDriver &d) {
             // Removing the photo drops fileName from the JSON and leaves nothing to upload.
             d.press(u"removePhotoButton"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"text","durationSec":9,"text":"Bonjour","bgColor":"#112233","textColor":"#FFFFFF","fontSize":40.0,"textAlign":"left"})",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the case that picks primes an answer, so the picker holds no leftover answer for a
        // later case.
        if (c.picks) test::fakeFiles(*services).answer(photo);
        const test::RoundTrip sent = c.road(c.steps);
        // ASSERT stops the whole loop at the first case that sends nothing, and SCOPED_TRACE names
        // that case.
        ASSERT_TRUE(sent.sent);
        // The expected JSON carries no id; the id is checked on its own on the next line.
        EXPECT_TRUE(test::sameItemJson(sent.itemJson, Json::parse(c.json)));
        // value() falls back to "" when the key is missing, which would match only an item with an
        // empty id.
        EXPECT_EQ(sent.itemJson.value("id", ""), sent.item.id.toStdString());
        EXPECT_EQ(sent.stored, sent.item);
        EXPECT_EQ(sent.files, c.files);
    }
}

// A kind the catalogue adds at once takes the same road without steps.
TEST_F(TextSlideRoundTripTest, AKindAddedWithoutADialogTakesNoSteps)
{
    // Empty steps: no dialog is driven for a horoscope.
    const test::RoundTrip sent = test::addThroughEditor(*services, dialogs, KindId::horoscope, {});
    ASSERT_TRUE(sent.sent);
    EXPECT_EQ(sent.item.type, PlaylistItemType::horoscope);
    EXPECT_EQ(sent.itemJson.value("id", ""), sent.item.id.toStdString());
    // The whole payload must equal the item's own serialisation with the services' API keys.
    EXPECT_EQ(sent.itemJson, sent.item.toJson(services->apiKeys));
}

} // namespace
} // namespace vp
