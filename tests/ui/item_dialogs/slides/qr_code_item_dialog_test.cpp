// The QR code dialog: which typed addresses can be saved, and the item the player gets.
#include "app_services.h"
#include "support/fake_services.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/item_dialogs/item_dialogs.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

class QrCodeItemDialogTest : public ::testing::Test
{
  protected:
    // Registration runs in SetUp, after both members are initialised.
    void SetUp() override { registerItemDialogs(dialogs, *services); }

    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
};

TEST_F(QrCodeItemDialogTest, SavesOnlyAddressesBeginningWithAWebScheme)
{
    const std::pair<QString, bool> cases[] = {
        {u""_s, false},
        {u"   "_s, false},
        {u"exemple.fr/menu"_s, false},
        {u"ftp://exemple.fr/menu"_s, false},
        {u"HTTPS://exemple.fr"_s, false},
        {u"Http://exemple.fr"_s, false},
        {u"https:/exemple.fr"_s, false},
        {u"http://"_s, true},
        {u"http://exemple.fr"_s, true},
        {u"  https://exemple.fr/menu  "_s, true},
        {u"https://pas une adresse"_s, true},
    };
    // One dialog takes every case in turn; each `type` replaces the field's text.
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::qrCode, std::nullopt);
    auto *save = driver.find<QPushButton>(u"saveButton"_s);
    EXPECT_FALSE(save->isEnabled());
    for (const auto &[typed, enabled] : cases) {
        driver.type(u"urlField"_s, typed);
        EXPECT_EQ(save->isEnabled(), enabled) << typed.toStdString();
    }
    // A disabled button completes nothing.
    driver.type(u"urlField"_s, u"exemple.fr"_s);
    // `click` is used instead of `press` so that a disabled button is tried directly and the
    // dialog stays open.
    save->click();
    EXPECT_FALSE(driver.isDone());
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(QrCodeItemDialogTest, EdgeCasesGiveTheItemThePlayerReads)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::function<void(test::ItemDialogDriver &)> act;
        const char *json;
    };
    // A stored item whose colours are not in the form's own notation, used to see how they come
    // back on saving.
    PlaylistItem stored = PlaylistItem::qrCode({.id = u"qr-7"_s,
                                                .durationSec = 30,
                                                .bgColor = u"#80ff0000"_s,
                                                .textColor = u"red"_s,
                                                .qrLabel = u"Notre site"_s,
                                                .qrUrl = u"http://exemple.fr"_s,
                                                .localFilePath = u"/media/qrcode_bg_1.jpg"_s});
    // `bare` keeps the id, address and photo but has no label or duration, so the dialog must fill
    // in its defaults.
    PlaylistItem bare = stored;
    bare.qrLabel.reset();
    bare.durationSec.reset();
    const Case cases[] = {
        {"address only", std::nullopt,
         [](test::ItemDialogDriver &d) { d.type(u"urlField"_s, u"https://exemple.fr/menu"_s); },
         R"({"id":"","type":"qr_code","durationSec":12,"qrLabel":"Découvrez notre carte","qrUrl":"https://exemple.fr/menu","bgColor":"#000000","textColor":"#FFFFFF"})"},
        {"spaces around", std::nullopt,
         [](test::ItemDialogDriver &d) {
             d.type(u"urlField"_s, u"  https://exemple.fr/menu \t"_s);
             d.type(u"labelField"_s, u"  Scannez-moi  "_s);
         },
         R"({"id":"","type":"qr_code","durationSec":12,"qrLabel":"Scannez-moi","qrUrl":"https://exemple.fr/menu","bgColor":"#000000","textColor":"#FFFFFF"})"},
        {"label emptied", std::nullopt,
         [](test::ItemDialogDriver &d) {
             d.type(u"urlField"_s, u"http://exemple.fr"_s);
             // A label of blanks is saved as "", not replaced by the default label.
             d.type(u"labelField"_s, u"   "_s);
         },
         R"({"id":"","type":"qr_code","durationSec":12,"qrLabel":"","qrUrl":"http://exemple.fr","bgColor":"#000000","textColor":"#FFFFFF"})"},
        {"edited as stored", stored, [](test::ItemDialogDriver &) {},
         R"({"id":"qr-7","type":"qr_code","durationSec":30,"qrLabel":"Notre site","qrUrl":"http://exemple.fr","bgColor":"#FF0000","textColor":"#FFFFFF"})"},
        {"stored without label or duration", bare, [](test::ItemDialogDriver &) {},
         R"({"id":"qr-7","type":"qr_code","durationSec":12,"qrLabel":"Découvrez notre carte","qrUrl":"http://exemple.fr","bgColor":"#FF0000","textColor":"#FFFFFF"})"},
    };
    for (const Case &c : cases) {
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, KindId::qrCode, c.initial);
        c.act(driver);
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->toJson(services->apiKeys).dump(), Json::parse(c.json).dump()) << c.name;
        // A new item has no photo; an edited one keeps the stored photo path.
        EXPECT_EQ(item->localFilePath, c.initial ? c.initial->localFilePath : std::nullopt)
            << c.name;
    }
}

TEST_F(QrCodeItemDialogTest, OpensWithTheDefaultLabelAndAnEmptyAddress)
{
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::qrCode, std::nullopt);
    // A new QR code starts with a default label but no address, which is why Save starts disabled.
    EXPECT_EQ(driver.find<QLineEdit>(u"labelField"_s)->text(), u"Découvrez notre carte"_s);
    EXPECT_EQ(driver.find<QLineEdit>(u"urlField"_s)->text(), u""_s);
    EXPECT_TRUE(driver.find<QWidget>(u"photoThumbnail"_s));
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(QrCodeItemDialogTest, TheFormKeepsItsWidthBesideTheScrollBar)
{
    // 800 leaves room for the whole form; 300 is short enough that the scroll bar may appear.
    for (const int windowHeight : {800, 300}) {
        test::ItemDialogDriver driver;
        driver.window()->resize(900, windowHeight);
        driver.openEntry(dialogs, KindId::qrCode, std::nullopt);
        // Layout runs from queued events, so the sizes are read only after they have run.
        test::runQueuedEvents();
        QWidget *body = driver.dialog()->body();
        // The form's parent is the scroll area's viewport, whose rect excludes the scroll bar.
        QWidget *viewport = body->parentWidget();
        // At least 400 px wide at both heights, so the form is not squeezed when the scroll bar
        // appears.
        EXPECT_GE(body->width(), 400) << windowHeight;
        // Nothing of the form lies under the scroll bar or past the card.
        EXPECT_LE(body->geometry().right(), viewport->rect().right()) << windowHeight;
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }
}

} // namespace
} // namespace vp
