// The key figure and menu of the day dialogs: one form over a published sheet's address, told
// apart by their table of texts, defaults and item fields.
#include "app_services.h"
#include "support/fake_services.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/item_dialogs/slides/sheet_item_dialog.h"
#include "ui/kit/preview_tile.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Each Twin lets one test body run over both sheet dialogs; the fields hold what tells them apart.
struct Twin
{
    const char *name;
    KindId itemKind;
    // The kind's table; its preview label and help text are checked against what the dialog shows.
    const SheetKind &kind;
    // The item opened for editing in the edit test.
    PlaylistItem stored;
    // The player form of a new item saved with the address "https://exemple.fr/pub" and
    // `waiting` typed as its waiting text.
    std::function<QString(const QString &waiting)> savedJson;
    // Reads the waiting text from the field that this kind stores it in: `kpiLabel` or
    // `menuLabel`.
    std::function<std::optional<QString>(const PlaylistItem &)> waitingOf;
};

QList<Twin> twins()
{
    // Both stored items share id-free values (address, text, colours and photo), so one set of
    // expectations covers them; the colours are deliberately not in the form's notation.
    PlaylistItem kpi = PlaylistItem::kpi({.id = u"k1"_s,
                                          .durationSec = 40,
                                          .bgColor = u"#12ab34"_s,
                                          .textColor = u"#80FF0000"_s,
                                          .kpiSheetCsvUrl = u"https://exemple.fr/kpi"_s,
                                          .kpiLabel = u"Patience"_s,
                                          .localFilePath = u"/media/kpi_bg_5.png"_s});
    PlaylistItem menu = PlaylistItem::menu({.id = u"m1"_s,
                                            .durationSec = 40,
                                            .bgColor = u"#12ab34"_s,
                                            .textColor = u"#80FF0000"_s,
                                            .menuSheetCsvUrl = u"https://exemple.fr/kpi"_s,
                                            .menuLabel = u"Patience"_s,
                                            .localFilePath = u"/media/kpi_bg_5.png"_s});
    return {
        {"key figure", KindId::kpi, SheetItemDialog::keyFigure(), kpi,
         [](const QString &waiting) {
             // A new key figure defaults to 10 s; the menu below defaults to 15 s.
             return uR"({"id":"","type":"kpi","durationSec":10,"kpiSheetCsvUrl":"https://exemple.fr/pub","kpiLabel":"%1","bgColor":"#000000","textColor":"#FFFFFF"})"_s
                 .arg(waiting);
         },
         [](const PlaylistItem &i) { return i.kpiLabel; }},
        {"menu", KindId::menu, SheetItemDialog::menuOfTheDay(), menu,
         [](const QString &waiting) {
             return uR"({"id":"","type":"menu","durationSec":15,"menuSheetCsvUrl":"https://exemple.fr/pub","menuLabel":"%1","bgColor":"#000000","textColor":"#FFFFFF"})"_s
                 .arg(waiting);
         },
         [](const PlaylistItem &i) { return i.menuLabel; }},
    };
}

class SheetItemDialogTest : public ::testing::Test
{
  protected:
    // Registration runs in SetUp, after both members are initialised.
    void SetUp() override { registerItemDialogs(dialogs, *services); }

    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
};

TEST_F(SheetItemDialogTest, SavesOnlyAddressesBeginningWithAWebScheme)
{
    // The address field is a multi-line edit, hence the newline case; trimming covers newlines as
    // well as spaces.
    const std::pair<QString, bool> cases[] = {
        {u""_s, false},
        {u" \n "_s, false},
        {u"docs.google.com/spreadsheets/d/e/x/pub?output=csv"_s, false},
        {u"ftp://exemple.fr/pub"_s, false},
        {u"HTTPS://docs.google.com"_s, false},
        {u"  https://docs.google.com/spreadsheets/d/e/x/pub?output=csv"_s, true},
        {u"http://exemple.fr"_s, true},
        // Not a sheet at all: nothing more than the scheme is checked.
        {u"https://exemple.fr/photo.jpg"_s, true},
    };
    for (const Twin &twin : twins()) {
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, twin.itemKind, std::nullopt);
        auto *save = driver.find<QPushButton>(u"saveButton"_s);
        // A new dialog has no address, so Save starts disabled.
        EXPECT_FALSE(save->isEnabled()) << twin.name;
        for (const auto &[typed, enabled] : cases) {
            driver.type(u"urlField"_s, typed);
            EXPECT_EQ(save->isEnabled(), enabled) << twin.name << " " << typed.toStdString();
        }
        driver.press(u"cancelButton"_s);
        // A cancelled dialog gives no item.
        EXPECT_EQ(driver.result(), std::nullopt);
    }
}

TEST_F(SheetItemDialogTest, WaitingTextsAndDefaultsGiveTheItemThePlayerReads)
{
    // Typed waiting text, and what the item keeps of it.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {u""_s, std::nullopt},
        {u"    "_s, std::nullopt},
        {u"  Chargement…  "_s, u"Chargement…"_s},
    };
    for (const Twin &twin : twins()) {
        for (const auto &[typed, kept] : cases) {
            test::ItemDialogDriver driver;
            driver.openEntry(dialogs, twin.itemKind, std::nullopt);
            // Unlike the QR code, a sheet dialog opens with an empty waiting text.
            EXPECT_EQ(driver.find<QLineEdit>(u"labelField"_s)->text(), u""_s);
            driver.type(u"urlField"_s, u" https://exemple.fr/pub\n"_s);
            driver.type(u"labelField"_s, typed);
            driver.press(u"saveButton"_s);
            const std::optional<PlaylistItem> item = driver.result();
            ASSERT_TRUE(item) << twin.name;
            // An empty or blank waiting text leaves the field unset instead of setting it to "".
            EXPECT_EQ(twin.waitingOf(*item), kept) << twin.name << " " << typed.toStdString();
            EXPECT_EQ(item->localFilePath, std::nullopt) << twin.name;
            EXPECT_EQ(item->toJson(services->apiKeys).dump(),
                      Json::parse(twin.savedJson(kept.value_or(QString())).toStdString()).dump())
                << twin.name;
        }
    }
}

TEST_F(SheetItemDialogTest, AnEditedItemKeepsItsIdAddressTextAndPhoto)
{
    for (const Twin &twin : twins()) {
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, twin.itemKind, twin.stored);
        // The stored address and waiting text fill the form, which is why Save is enabled at once.
        EXPECT_EQ(driver.find<QPlainTextEdit>(u"urlField"_s)->toPlainText(),
                  u"https://exemple.fr/kpi"_s);
        EXPECT_EQ(driver.find<QLineEdit>(u"labelField"_s)->text(), u"Patience"_s);
        EXPECT_TRUE(driver.find<QPushButton>(u"saveButton"_s)->isEnabled());
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item) << twin.name;
        PlaylistItem expected = twin.stored;
        // Colours come back as the form reads them: upper case, without alpha.
        expected.bgColor = u"#12AB34"_s;
        expected.textColor = u"#FF0000"_s;
        // The local form is compared because it carries the photo path, which the player form does
        // not.
        EXPECT_EQ(item->toLocalJson(services->apiKeys).dump(),
                  expected.toLocalJson(services->apiKeys).dump())
            << twin.name;
    }
}

TEST_F(SheetItemDialogTest, ThePreviewNamesTheKindWhateverTheWaitingText)
{
    for (const Twin &twin : twins()) {
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, twin.itemKind, std::nullopt);
        auto *preview = driver.find<PreviewTile>(u"previewTile"_s);
        EXPECT_EQ(preview->label(), twin.kind.previewLabel) << twin.name;
        // The preview's text is a fixed 20 px and it has no veil over it.
        EXPECT_EQ(preview->labelPixelSize(), 20);
        EXPECT_FALSE(preview->hasVeil());
        // Typing a waiting text does not change the preview, which keeps naming the kind.
        driver.type(u"labelField"_s, u"Bientôt"_s);
        EXPECT_EQ(preview->label(), twin.kind.previewLabel) << twin.name;
        // The help is the table's text, quotes and arrows included.
        bool helpShown = false;
        for (QLabel *label : driver.dialog()->findChildren<QLabel *>())
            helpShown = helpShown || label->text() == withNonBreakingSpaces(twin.kind.help);
        EXPECT_TRUE(helpShown) << twin.name;
        // At least one quoted word appears in each help text, so the comparison above does cover
        // text with quotes.
        EXPECT_TRUE(twin.kind.help.contains(u"\"titre\""_s) ||
                    twin.kind.help.contains(u"\"Page Web\""_s));
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }
}

} // namespace
} // namespace vp
