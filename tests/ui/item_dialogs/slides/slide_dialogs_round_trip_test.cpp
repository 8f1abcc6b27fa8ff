// The QR code, key figure, menu, countdown and clock slides taken the whole road: added from the
// editor's catalogue or edited from their tile, saved, and sent to a fake player, which must
// receive the exact item and, for the QR code and the clock, the background photo.
#include "app_services.h"
#include "support/editor_round_trip.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "support/file_contents.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/item_dialogs.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

class SlideDialogsRoundTripTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The photo written here is what the fake picker hands out in the cases that pick.
        registerItemDialogs(dialogs, *services);
        // Stops the test if the temporary directory could not be made, before anything is written
        // to it.
        ASSERT_TRUE(source.isValid());
        test::writeFile(photo, photoBytes);
    }

    // Picks `photo` in the photo row and waits for its copy.
    static void pickPhoto(test::ItemDialogDriver &d)
    {
        // The fake picker must already have been told to answer with `photo`; the loop below does
        // this for each case whose `picks` is set.
        d.press(u"choosePhotoButton"_s);
        // The copy may finish after the press, so the test waits for the status text instead of
        // reading it at once.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return d.find<QLabel>(u"photoStatus"_s)->text() == u"Photo de fond activée"_s;
        }));
    }

    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
    QTemporaryDir source;
    // `source` is declared just above, so it exists when this path is built.
    const QString photo = source.filePath(u"photo.png"_s);
    const QByteArray photoBytes = "a background photo";
};

TEST_F(SlideDialogsRoundTripTest, ThePlayerGetsEachSlideAndItsPhoto)
{
    // Binds a kind to the catalogue road; the result takes only the steps, like `editMenu`.
    const auto add = [this](KindId choice) {
        return [this, choice](test::DialogSteps steps) {
            return test::addThroughEditor(*services, dialogs, choice, std::move(steps));
        };
    };
    const PlaylistItem menu = PlaylistItem::menu({.id = u"m1"_s,
                                                  .durationSec = 20,
                                                  .bgColor = u"#203040"_s,
                                                  .textColor = u"#FFFFFF"_s,
                                                  .menuSheetCsvUrl = u"https://exemple.fr/menu"_s,
                                                  .menuLabel = u"Patience"_s});
    // The menu case starts from an existing tile instead of the catalogue, so its id, colours and
    // address come from `menu`.
    const auto editMenu = [this, menu](test::DialogSteps steps) {
        return test::editThroughEditor(*services, dialogs, menu, std::move(steps));
    };
    // A single upload, renamed "media_0.png", with the bytes written in SetUp.
    const QList<test::UploadedFile> withPhoto = {
        test::UploadedFile::of(u"media_0.png"_s, photoBytes)};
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
        {"QR code with a photo", add(KindId::qrCode), true,
         [](test::ItemDialogDriver &d) {
             d.type(u"urlField"_s, u" https://exemple.fr/carte "_s);
             pickPhoto(d);
             d.press(u"saveButton"_s);
         },
         R"({"type":"qr_code","durationSec":12,"qrLabel":"Découvrez notre carte","qrUrl":"https://exemple.fr/carte","bgColor":"#000000","textColor":"#FFFFFF","fileName":"media_0.png"})",
         withPhoto},
        {"key figure",
         add(KindId::kpi),
         false,
         [](test::ItemDialogDriver &d) {
             d.type(u"urlField"_s, u"https://docs.google.com/spreadsheets/d/e/x/pub?output=csv"_s);
             d.type(u"labelField"_s, u" Un instant "_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"kpi","durationSec":10,"kpiSheetCsvUrl":"https://docs.google.com/spreadsheets/d/e/x/pub?output=csv","kpiLabel":"Un instant","bgColor":"#000000","textColor":"#FFFFFF"})",
         {}},
        {"menu edited",
         editMenu,
         false,
         [](test::ItemDialogDriver &d) {
             // Emptying the waiting text of an existing menu sends `menuLabel` as "".
             d.type(u"labelField"_s, u"  "_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"menu","durationSec":20,"menuSheetCsvUrl":"https://exemple.fr/menu","menuLabel":"","bgColor":"#203040","textColor":"#FFFFFF"})",
         {}},
        {"countdown every day",
         add(KindId::countdown),
         false,
         [](test::ItemDialogDriver &d) {
             // Daily mode with its defaults: label "Happy Hour", target "17:00", 10 s.
             d.press(u"modeDaily"_s);
             d.press(u"saveButton"_s);
         },
         R"({"type":"countdown","durationSec":10,"countdownLabel":"Happy Hour","countdownMode":"daily","countdownTarget":"17:00","bgColor":"#000000","textColor":"#FFFFFF"})",
         {}},
        {"analog clock with a photo", add(KindId::clock), true,
         [](test::ItemDialogDriver &d) {
             d.press(u"styleAnalog"_s);
             d.type(u"clockLabelField"_s, u"Chez Lou"_s);
             pickPhoto(d);
             d.press(u"saveButton"_s);
         },
         R"({"type":"clock","clockNumerals":"all","clockDetails":true,"clockLabel":"Chez Lou","durationSec":8,"format":"HH:mm","bgColor":"#000000","textColor":"#FFFFFF","clockStyle":"analog","fileName":"media_0.png"})",
         withPhoto},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Primed per case, just before the road runs, so only the cases that pick get an answer.
        if (c.picks) test::fakeFiles(*services).answer(photo);
        const test::RoundTrip sent = c.road(c.steps);
        ASSERT_TRUE(sent.sent);
        EXPECT_TRUE(test::sameItemJson(sent.itemJson, Json::parse(c.json)));
        // Compared as written: a waiting text left out is written as an empty one and read back
        // so.
        ASSERT_TRUE(sent.stored);
        // The item read back from storage must equal the item that was sent.
        EXPECT_EQ(sent.stored->toLocalJson(services->apiKeys),
                  sent.item.toLocalJson(services->apiKeys));
        // Cases without a photo must upload nothing.
        EXPECT_EQ(sent.files, c.files);
    }
}

} // namespace
} // namespace vp
