// The text slide dialog: its defaults and fallbacks, the preview and the item the player gets.
#include "app_services.h"
#include "support/fake_services.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/item_dialogs/slides/text_item_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/color_picker_field.h"
#include "ui/kit/preview_tile.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Builds a stored text slide and then applies the case's change to it. Most of its values differ
// from the dialog's defaults (id "t1", 9 s, "#112233", size 40, serif, left), so a case can tell a
// kept value from a fallback. The text colour "#FFFFFF" is the exception, since it equals the
// default.
PlaylistItem stored(std::function<void(PlaylistItem &)> change)
{
    PlaylistItem item = PlaylistItem::textSlide({.id = u"t1"_s,
                                                 .durationSec = 9,
                                                 .text = u"Bonjour"_s,
                                                 .bgColor = u"#112233"_s,
                                                 .textColor = u"#FFFFFF"_s,
                                                 .fontSize = 40,
                                                 .fontFamily = u"serif"_s,
                                                 .textAlign = u"left"_s});
    // The change runs after the item is built, so a case can override any field, including setting
    // one to a value the dialog must reject.
    change(item);
    return item;
}

TEST(TextItemDialogTest, EdgeCasesGiveTheItemThePlayerReads)
{
    // An initial value of nullopt opens the form for a new item. The act step drives the form
    // before Save, and json is the item the player should receive. A case that leaves shownSize
    // empty skips the three form checks.
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::function<void(test::ItemDialogDriver &)> act;
        const char *json;
        // What the form shows before saving.
        QString shownSize{};
        QString fontLabel{};
        QString checkedAlign{};
    };
    // A no-op action for cases that save the form exactly as it opened.
    const auto nothing = [](test::ItemDialogDriver &) {};
    const Case cases[] = {
        {"defaults", std::nullopt, nothing,
         R"({"id":"","type":"text","durationSec":6,"text":"Bienvenue chez nous !","bgColor":"#0B3D5C","textColor":"#FFFFFF","fontSize":48.0,"textAlign":"center"})",
         u"48"_s, u"Police système (par défaut)"_s, u"center"_s},
        {"cleared text", std::nullopt,
         [](test::ItemDialogDriver &d) { d.type(u"textField"_s, u""_s); },
         R"({"id":"","type":"text","durationSec":6,"text":" ","bgColor":"#0B3D5C","textColor":"#FFFFFF","fontSize":48.0,"textAlign":"center"})"},
        {"text trimmed", std::nullopt,
         [](test::ItemDialogDriver &d) { d.type(u"textField"_s, u"\n  Soldes  \n\n"_s); },
         R"({"id":"","type":"text","durationSec":6,"text":"Soldes","bgColor":"#0B3D5C","textColor":"#FFFFFF","fontSize":48.0,"textAlign":"center"})"},
        {"size 200 kept", stored([](PlaylistItem &i) { i.fontSize = 200; }),
         [](test::ItemDialogDriver &d) { EXPECT_EQ(d.find<QSlider>(u"fontSize"_s)->value(), 160); },
         R"({"id":"t1","type":"text","durationSec":9,"text":"Bonjour","bgColor":"#112233","textColor":"#FFFFFF","fontSize":200.0,"textAlign":"left","fontFamily":"serif"})",
         u"200"_s, u"Serif (avec empattements)"_s, u"left"_s},
        {"unknown font and alignment", stored([](PlaylistItem &i) {
             // "Arial" is not among the offered families. The expected form shows the system font,
             // and the saved JSON has no fontFamily key.
             i.fontFamily = u"Arial"_s;
             // "justify" is not an offered alignment, so the form checks "center" and saves
             // "center".
             i.textAlign = u"justify"_s;
             // An eight-digit colour is expected back as "#FF0000": only the last six digits are
             // kept.
             i.bgColor = u"#80FF0000"_s;
             // A named colour is not kept. The expected textColor is the default "#FFFFFF".
             i.textColor = u"red"_s;
             // A fractional size is shown rounded (12.5 shows "13") but saved unchanged as 12.5.
             i.fontSize = 12.5;
         }),
         nothing,
         R"({"id":"t1","type":"text","durationSec":9,"text":"Bonjour","bgColor":"#FF0000","textColor":"#FFFFFF","fontSize":12.5,"textAlign":"center"})",
         u"13"_s, u"Police système (par défaut)"_s, u"center"_s},
        {"colour texts empty and in lower case", stored([](PlaylistItem &i) {
             // An empty background text falls back to the default #0B3D5C, both in the picker and
             // in the saved JSON.
             i.bgColor = u""_s;
             // Lower-case hex is read as given and saved in upper case as "#12AB34".
             i.textColor = u"#12ab34"_s;
         }),
         [](test::ItemDialogDriver &d) {
             // The pickers are checked before saving, so this shows that the fallback is already
             // applied when the form opens.
             EXPECT_EQ(d.find<ColorPickerField>(u"bgColor"_s)->color(), QColor(0x0B, 0x3D, 0x5C));
             EXPECT_EQ(d.find<ColorPickerField>(u"textColor"_s)->color(), QColor(0x12, 0xAB, 0x34));
         },
         R"({"id":"t1","type":"text","durationSec":9,"text":"Bonjour","bgColor":"#0B3D5C","textColor":"#12AB34","fontSize":40.0,"textAlign":"left","fontFamily":"serif"})"},
        {"slider, font and alignment chosen", std::nullopt,
         [](test::ItemDialogDriver &d) {
             // Setting the slider directly updates the value label, which the case checks as "72",
             // and the saved size, which it checks as 72.0.
             d.find<QSlider>(u"fontSize"_s)->setValue(72);
             // Index 7 of the family list is the monospace entry, as the expected label and JSON
             // show.
             d.find<QComboBox>(u"fontFamily"_s)->setCurrentIndex(7);
             // The alignment segments are named "textAlign_" plus the value that gets saved.
             d.press(u"textAlign_right"_s);
         },
         R"({"id":"","type":"text","durationSec":6,"text":"Bienvenue chez nous !","bgColor":"#0B3D5C","textColor":"#FFFFFF","fontSize":72.0,"textAlign":"right","fontFamily":"monospace"})",
         u"72"_s, u"Monospace (chasse fixe)"_s, u"right"_s},
    };
    // One set of fake services and one registry serve every case. Only the driver is rebuilt for
    // each case.
    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
    registerItemDialogs(dialogs, *services);
    for (const Case &c : cases) {
        // A fresh driver per case keeps each dialog and its result separate from the previous
        // case.
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, KindId::text, c.initial);
        c.act(driver);
        if (!c.shownSize.isEmpty()) {
            // In "size 200 kept" the label reads "200" although the slider stops at 160, so the
            // label shows the stored size, not the slider position.
            EXPECT_EQ(driver.find<QLabel>(u"fontSizeValue"_s)->text(), c.shownSize) << c.name;
            EXPECT_EQ(driver.find<QComboBox>(u"fontFamily"_s)->currentText(), c.fontLabel)
                << c.name;
            // The checked segment is looked up by name from the case's expected alignment.
            EXPECT_TRUE(driver.find<QAbstractButton>(u"textAlign_"_s + c.checkedAlign)->isChecked())
                << c.name;
        }
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item) << c.name;
        // Both sides go through the same dump, so only the content of the literal matters, not its
        // spacing.
        EXPECT_EQ(item->toJson(services->apiKeys).dump(), Json::parse(c.json).dump()) << c.name;
    }
}

TEST(TextItemDialogTest, PreviewFollowsTheForm)
{
    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
    registerItemDialogs(dialogs, *services);
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::text, std::nullopt);
    auto *preview = driver.find<PreviewTile>(u"previewTile"_s);
    // The preview keeps its fixed height whatever the form holds.
    EXPECT_EQ(preview->height(), PreviewTile::kHeight);
    // With the default size of 48, the preview draws its label at 16 pixels.
    EXPECT_EQ(preview->labelPixelSize(), 16);
    // A new slide has no photo, so no veil is drawn.
    EXPECT_FALSE(preview->hasVeil());

    driver.type(u"textField"_s, u"  Deux  "_s);
    // The preview shows the text untrimmed, although saving trims it.
    EXPECT_EQ(preview->label(), u"  Deux  "_s);
    driver.type(u"textField"_s, u""_s);
    // Cleared text shows a single space, the same value the "cleared text" case saves.
    EXPECT_EQ(preview->label(), u" "_s);

    // Each pair is a slider value and the pixel size the preview should draw. 12 gives 10, while
    // 160 and 90 both give 28, so the drawn size has a floor and a ceiling. 48 and 33 land between
    // them at 16 and 11.
    const std::pair<int, int> sizes[] = {{12, 10}, {48, 16}, {160, 28}, {90, 28}, {33, 11}};
    for (const auto &[size, shown] : sizes) {
        driver.find<QSlider>(u"fontSize"_s)->setValue(size);
        EXPECT_EQ(preview->labelPixelSize(), shown) << size;
    }
    driver.press(u"textAlign_left"_s);
    EXPECT_EQ(preview->labelAlignment(), Qt::AlignLeft);
    // Cancel leaves no result.
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST(TextItemDialogTest, VeilOnlyOverAPhoto)
{
    // The temporary folder is removed when the test ends, taking the photo with it.
    QTemporaryDir folder;
    const QString photo = folder.filePath(u"fond.png"_s);
    // A real image file is written so that the dialog has a photo it can load behind the text.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(photo));
    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
    registerItemDialogs(dialogs, *services);
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::text,
                     stored([&](PlaylistItem &i) { i.localFilePath = photo; }));
    auto *preview = driver.find<PreviewTile>(u"previewTile"_s);
    // The veil exists only while a photo is shown, and removing the photo takes it away.
    EXPECT_TRUE(preview->hasVeil());
    driver.press(u"removePhotoButton"_s);
    EXPECT_FALSE(preview->hasVeil());
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

// At the window sizes of small laptops the form shows whole across the dialog (the preview, the
// photo button, the colour rows with their chevrons, the size value, the alignment), and the
// chosen alignment is the one drawn filled, before and after another is pressed.
TEST(TextItemDialogTest, FormFitsSmallWindowsAndShowsTheChosenAlignment)
{
    // The window size to test, the alignment the slide is stored with, and another alignment to
    // press afterwards.
    struct Case
    {
        QSize window;
        QString stored;
        QString pressed;
    };
    const Case cases[] = {
        {{1280, 720}, u"left"_s, u"right"_s},
        {{1024, 640}, u"center"_s, u"left"_s},
        {{1024, 640}, u"right"_s, u"center"_s},
    };
    // These controls must lie fully within the viewport's width. A name that find does not return
    // is skipped below.
    const QString shown[] = {u"previewTile"_s,    u"choosePhotoButton"_s, u"bgColor"_s,
                             u"textColor"_s,      u"fontSizeValue"_s,     u"fontSize"_s,
                             u"fontFamily"_s,     u"textAlign_left"_s,    u"textAlign_center"_s,
                             u"textAlign_right"_s};
    // The checked segment is expected to be painted in the theme's secondaryContainer colour.
    const QColor filled = appColorScheme().secondaryContainer;
    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
    registerItemDialogs(dialogs, *services);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + " at " + std::to_string(c.window.width()));
        test::ItemDialogDriver driver;
        // The window is sized before the dialog opens, so the first layout already happens at the
        // small size.
        driver.window()->resize(c.window);
        driver.openEntry(dialogs, KindId::text, stored([&c](PlaylistItem &i) {
                             // A three-digit size makes the size value label show "200" while the
                             // form is measured.
                             i.fontSize = 200;
                             i.textAlign = c.stored;
                         }));
        QWidget *viewport = driver.dialog()->scrollArea()->viewport();
        // The viewport has no width until the dialog is shown and laid out, so the test waits for
        // it. It then flushes pending layout requests so that widths are final.
        ASSERT_TRUE(QTest::qWaitFor([viewport] { return viewport->width() > 0; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // A body no wider than the viewport means the form never needs to scroll sideways.
        EXPECT_LE(driver.dialog()->body()->width(), viewport->width());
        for (const QString &name : shown) {
            QWidget *control = driver.find(name);
            if (!control) continue;
            // The control's rectangle is mapped into viewport coordinates. QRect::right is left +
            // width − 1, so the bound below is width − 1.
            const QRect area(control->mapTo(viewport, QPoint(0, 0)), control->size());
            EXPECT_GE(area.left(), 0) << name.toStdString();
            EXPECT_LE(area.right(), viewport->width() - 1) << name.toStdString();
        }

        // Read from the top of each segment, above its icon and label.
        const auto drawnFilled = [&driver, &filled](const QString &value) {
            QWidget *segment = driver.find(u"textAlign_"_s + value);
            // The rendered segment is sampled at its horizontal middle, three pixels from the top.
            return segment &&
                   segment->grab().toImage().pixelColor(segment->width() / 2, 3) == filled;
        };
        // The first pass checks the stored alignment as opened. The second pass presses the other
        // one. Each time, exactly the chosen segment must be filled.
        for (const QString &choice : {c.stored, c.pressed}) {
            if (choice != c.stored) driver.press(u"textAlign_"_s + choice);
            for (const QString &value : {u"left"_s, u"center"_s, u"right"_s})
                EXPECT_EQ(drawnFilled(value), value == choice) << value.toStdString();
        }
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }
}

TEST(TextItemDialogTest, ShownSizeRoundsHalvesAwayFromZero)
{
    // 12.5 rounds up to 13 and 12.49 rounds down to 12, while a whole 200 passes through
    // unchanged.
    EXPECT_EQ(TextItemDialog::shownSize(12.5), 13);
    EXPECT_EQ(TextItemDialog::shownSize(12.49), 12);
    EXPECT_EQ(TextItemDialog::shownSize(200), 200);
}

} // namespace
} // namespace vp
