// The overlay sheet driven as a user would: switches, radio choices and the typed feed address,
// what "Valider" gives back, and a logo chosen through the file chooser landing in the media
// folder.
#include "models/rss_preset.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "support/modal_answer.h"
#include "support/qstring_printers.h"
#include "ui/editor/overlay_settings_sheet.h"
#include "ui/kit/switch_row.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// What the user does in the open sheet; it ends by leaving the sheet one way or another.
using Steps = std::function<void(OverlaySettingsSheet &)>;

// Looks a widget up by object name anywhere under the sheet; a missing one records a failure
// naming it and comes back null.
template <typename W> W *child(QWidget &sheet, const QString &name)
{
    W *found = sheet.findChild<W *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// The click goes to the row's toggle, the part a user taps, rather than setting the switch's state
// directly.
void flip(OverlaySettingsSheet &sheet, const QString &switchName)
{
    child<SwitchRow>(sheet, switchName)->toggle()->click();
}

void choose(OverlaySettingsSheet &sheet, const QString &radioName)
{
    child<QRadioButton>(sheet, radioName)->click();
}

// The field is emptied first and then typed into key by key, so its text is what was typed and not
// added to what was there.
void type(OverlaySettingsSheet &sheet, const QString &text)
{
    QLineEdit *field = child<QLineEdit>(sheet, u"customFeedUrl"_s);
    field->clear();
    QTest::keyClicks(field, text);
}

// Valider is disabled while the sheet's choices cannot be confirmed; the cases read that state
// rather than the values behind it.
bool canConfirm(OverlaySettingsSheet &sheet)
{
    return child<QPushButton>(sheet, u"overlayConfirm"_s)->isEnabled();
}

void confirm(OverlaySettingsSheet &sheet)
{
    child<QPushButton>(sheet, u"overlayConfirm"_s)->click();
}

class OverlaySettingsSheetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window.resize(640, 900);
        window.show();
    }

    // The hook is armed before show() is awaited, since the sheet is modal and the steps must run
    // while it is open; the result is what Valider gives back, or nothing when the sheet is left
    // another way.
    std::optional<ProgramOverlay> run(const ProgramOverlay &start, const Steps &steps)
    {
        test::whenModalOpens([&steps](QWidget *modal) {
            auto *sheet = qobject_cast<OverlaySettingsSheet *>(modal);
            ASSERT_NE(sheet, nullptr);
            steps(*sheet);
            // A case that left the sheet open has failed already; close it anyway.
            if (sheet->isOpen()) sheet->reject();
        });
        return test::awaitTask(OverlaySettingsSheet::show(&window, *services, start));
    }

    std::unique_ptr<AppServices> services = test::fakeServices();
    QWidget window;
};

// Starts from a default ProgramOverlay, so an expected overlay differs from the defaults only in
// what fill sets.
ProgramOverlay overlayWith(const std::function<void(ProgramOverlay &)> &fill)
{
    ProgramOverlay overlay;
    fill(overlay);
    return overlay;
}

TEST_F(OverlaySettingsSheetTest, EdgeCases)
{
    // The address of preset 5, the one behind the radio named feedPreset_5.
    const QString fifth = rssPresets().at(5).url;
    // A logo path where no file exists, to see how the sheet treats a stored logo that is missing.
    const QString missingLogo = u"/nulle/part/overlay_logo_1.png"_s;
    struct Case
    {
        const char *name;
        ProgramOverlay start;
        Steps steps;
        std::optional<ProgramOverlay> expected;
    };
    const QList<Case> cases = {
        {"no address: custom selected and empty; Valider waits for a preset", ProgramOverlay{},
         [](OverlaySettingsSheet &sheet) {
             // Turning the ticker on with no stored address selects the custom choice with an
             // empty field, and Valider stays off.
             flip(sheet, u"tickerEnabled"_s);
             EXPECT_TRUE(child<QRadioButton>(sheet, u"feedCustom"_s)->isChecked());
             EXPECT_TRUE(child<QLineEdit>(sheet, u"customFeedUrl"_s)->text().isEmpty());
             EXPECT_FALSE(canConfirm(sheet));
             // Picking a preset makes Valider usable, and that preset's address is what comes
             // back.
             choose(sheet, u"feedPreset_5"_s);
             EXPECT_TRUE(canConfirm(sheet));
             confirm(sheet);
         },
         overlayWith([&](ProgramOverlay &o) {
             o.newsTickerEnabled = true;
             o.newsTickerFeedUrl = fifth;
         })},
        {"blanks do not count; a typed address is trimmed", ProgramOverlay{},
         [](OverlaySettingsSheet &sheet) {
             flip(sheet, u"tickerEnabled"_s);
             // An address made only of spaces counts as none.
             type(sheet, u"   "_s);
             EXPECT_FALSE(canConfirm(sheet));
             // The spaces around a typed address are dropped from what comes back.
             type(sheet, u"  https://exemple.fr/fil.xml "_s);
             EXPECT_TRUE(canConfirm(sheet));
             confirm(sheet);
         },
         overlayWith([](ProgramOverlay &o) {
             o.newsTickerEnabled = true;
             o.newsTickerFeedUrl = u"https://exemple.fr/fil.xml"_s;
         })},
        {"a stored preset address selects that preset", overlayWith([&](ProgramOverlay &o) {
             o.newsTickerEnabled = true;
             o.newsTickerFeedUrl = fifth;
         }),
         [](OverlaySettingsSheet &sheet) {
             // A stored address equal to a preset's selects that preset's radio, and the custom
             // field stays hidden.
             EXPECT_TRUE(child<QRadioButton>(sheet, u"feedPreset_5"_s)->isChecked());
             EXPECT_TRUE(child<QLineEdit>(sheet, u"customFeedUrl"_s)->isHidden());
             confirm(sheet);
         },
         overlayWith([&](ProgramOverlay &o) {
             o.newsTickerEnabled = true;
             o.newsTickerFeedUrl = fifth;
         })},
        {"ticker off keeps the chosen preset's address",
         overlayWith([&](ProgramOverlay &o) { o.newsTickerFeedUrl = fifth; }),
         [](OverlaySettingsSheet &sheet) {
             // With the ticker off, Valider is usable at once and the stored preset address is
             // kept though unused.
             EXPECT_TRUE(canConfirm(sheet));
             confirm(sheet);
         },
         overlayWith([&](ProgramOverlay &o) { o.newsTickerFeedUrl = fifth; })},
        {"ticker switched off keeps a custom address", overlayWith([](ProgramOverlay &o) {
             o.newsTickerEnabled = true;
             o.newsTickerFeedUrl = u"https://exemple.fr/a.rss"_s;
         }),
         [](OverlaySettingsSheet &sheet) {
             // A stored custom address fills the custom field; switching the ticker off keeps it
             // in the result.
             EXPECT_EQ(child<QLineEdit>(sheet, u"customFeedUrl"_s)->text(),
                       u"https://exemple.fr/a.rss"_s);
             flip(sheet, u"tickerEnabled"_s);
             confirm(sheet);
         },
         overlayWith(
             [](ProgramOverlay &o) { o.newsTickerFeedUrl = u"https://exemple.fr/a.rss"_s; })},
        {"ticker off with a blank custom address gives none",
         overlayWith([](ProgramOverlay &o) { o.newsTickerFeedUrl = u"  "_s; }),
         [](OverlaySettingsSheet &sheet) { confirm(sheet); }, ProgramOverlay{}},
        {"an unknown clock format shows the first entry and comes back unchanged",
         overlayWith([](ProgramOverlay &o) { o.clockFormat = u"h:mm a"_s; }),
         [](OverlaySettingsSheet &sheet) {
             // An unknown format checks the first radio, but the stored value is only replaced
             // when a radio is clicked.
             EXPECT_TRUE(child<QRadioButton>(sheet, u"clockFormat_0"_s)->isChecked());
             confirm(sheet);
         },
         overlayWith([](ProgramOverlay &o) { o.clockFormat = u"h:mm a"_s; })},
        {"picking a clock format sets it",
         overlayWith([](ProgramOverlay &o) { o.clockFormat = u"h:mm a"_s; }),
         [](OverlaySettingsSheet &sheet) {
             // The third radio stands for "dd/MM HH:mm".
             choose(sheet, u"clockFormat_2"_s);
             confirm(sheet);
         },
         overlayWith([](ProgramOverlay &o) { o.clockFormat = u"dd/MM HH:mm"_s; })},
        {"the overlay switched off keeps logo and clock; a missing logo file stays",
         overlayWith([&](ProgramOverlay &o) {
             o.enabled = true;
             o.logoLocalPath = missingLogo;
             o.clockFormat = u"HH:mm:ss"_s;
         }),
         [](OverlaySettingsSheet &sheet) {
             // A stored logo path shows the button as Changer even though its file is missing;
             // switching the whole overlay off keeps that path and the clock format.
             EXPECT_EQ(child<QPushButton>(sheet, u"logoChoose"_s)->text(), u"Changer"_s);
             flip(sheet, u"overlayEnabled"_s);
             confirm(sheet);
         },
         overlayWith([&](ProgramOverlay &o) {
             o.logoLocalPath = missingLogo;
             o.clockFormat = u"HH:mm:ss"_s;
         })},
        {"removing the logo",
         overlayWith([&](ProgramOverlay &o) { o.logoLocalPath = missingLogo; }),
         [](OverlaySettingsSheet &sheet) {
             // Removing hides the remove button and puts the choose button back to its first text;
             // the result has no logo.
             child<QPushButton>(sheet, u"logoRemove"_s)->click();
             EXPECT_TRUE(child<QPushButton>(sheet, u"logoRemove"_s)->isHidden());
             EXPECT_EQ(child<QPushButton>(sheet, u"logoChoose"_s)->text(),
                       u"Choisir dans la galerie"_s);
             confirm(sheet);
         },
         ProgramOverlay{}},
        {"clock switched off hides the formats", ProgramOverlay{},
         [](OverlaySettingsSheet &sheet) {
             // Switching the clock off hides its formats, and only showClock changes in the
             // result.
             flip(sheet, u"overlayClock"_s);
             EXPECT_FALSE(child<QRadioButton>(sheet, u"clockFormat_0"_s)->isVisible());
             confirm(sheet);
         },
         overlayWith([](ProgramOverlay &o) { o.showClock = false; })},
        {"Annuler gives nothing", ProgramOverlay{},
         [](OverlaySettingsSheet &sheet) {
             flip(sheet, u"overlayEnabled"_s);
             // Annuler after a change still gives nothing, so what was changed in the sheet is
             // dropped.
             child<QPushButton>(sheet, u"overlayCancel"_s)->click();
         },
         std::nullopt},
        {"a click outside gives nothing", ProgramOverlay{},
         [](OverlaySettingsSheet &sheet) {
             // The click lands at the sheet's top-left corner, away from its controls, and leaves
             // the sheet as Annuler does.
             QTest::mouseClick(&sheet, Qt::LeftButton, {}, QPoint(3, 3));
         },
         std::nullopt},
    };
    for (const Case &c : cases) {
        // The case name is streamed so a failure says which case it came from.
        EXPECT_EQ(run(c.start, c.steps), c.expected) << c.name;
    }
}

TEST_F(OverlaySettingsSheetTest, GrowsWithTheFeedsItShows)
{
    run(ProgramOverlay{}, [](OverlaySettingsSheet &sheet) {
        // panel() is the visible part of the sheet; its height is read before the feed choices
        // appear.
        const int closedHeight = sheet.panel()->height();
        flip(sheet, u"tickerEnabled"_s);
        // Up to nine tenths of the window, rather than scrolling the feeds in the first height.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.panel()->height() > closedHeight; }, 5000));
        // Closed here without confirming, since only the height was under test.
        sheet.reject();
    });
}

// The logo is written where the fixed clock says, under a name made here.
class OverlayLogoTest : public OverlaySettingsSheetTest
{
  protected:
    QString picture()
    {
        // A 40×20 picture saved under a name with a space and an upper-case extension, so the
        // copy's name can be seen not to come from it.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = source.filePath(u"Logo boutique.PNG"_s);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // With the clock fixed, the name is known in advance: a clock at 1000 ms since the epoch gives
    // overlay_logo_1000.png in the media folder, with a lower-case extension whatever the
    // source's.
    QString expectedPath() const
    {
        return services->media.folderPath() + u"/overlay_logo_"_s +
               QString::number(services->clock->now().toMSecsSinceEpoch()) + u".png"_s;
    }

    static void pickLogo(OverlaySettingsSheet &sheet)
    {
        child<QPushButton>(sheet, u"logoChoose"_s)->click();
    }

    QTemporaryDir source;
};

TEST_F(OverlayLogoTest, APickedLogoIsCopiedIntoTheMediaFolderAndReturned)
{
    const QString original = picture();
    test::fakeFiles(*services).answer(original);
    const auto result = run(ProgramOverlay{}, [](OverlaySettingsSheet &sheet) {
        // logoChanged is taken as the sign that the copy has finished and the sheet shows the new
        // logo.
        QSignalSpy shown(&sheet, &OverlaySettingsSheet::logoChanged);
        pickLogo(sheet);
        // The copy is awaited for up to 5000 ms.
        ASSERT_TRUE(shown.wait(5000));
        EXPECT_EQ(child<QPushButton>(sheet, u"logoChoose"_s)->text(), u"Changer"_s);
        EXPECT_FALSE(child<QPushButton>(sheet, u"logoRemove"_s)->isHidden());
        confirm(sheet);
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->logoLocalPath, expectedPath());
    QFile copy(expectedPath());
    QFile from(original);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    ASSERT_TRUE(from.open(QIODevice::ReadOnly));
    // The copy holds the same bytes as the source, and the source is still there: copied, not
    // moved.
    EXPECT_EQ(copy.readAll(), from.readAll());
    EXPECT_TRUE(QFile::exists(original));

    const QList<FilePickRequest> &asked = test::fakeFiles(*services).requests();
    ASSERT_EQ(asked.size(), 1);
    // The chooser opens on the pictures folder.
    EXPECT_EQ(asked[0].startIn, FilePickRequest::StartIn::pictures);
}

TEST_F(OverlayLogoTest, ACancelledPickOrAFailedCopyChangesNothing)
{
    const QString kept = u"/nulle/part/ancien.png"_s;
    // The first pick is cancelled; the second returns a path whose file was never written.
    test::fakeFiles(*services).cancelNext();
    // A file that vanished between the choice and the copy.
    test::fakeFiles(*services).answer(source.filePath(u"parti.png"_s));
    const auto result =
        run(overlayWith([&](ProgramOverlay &o) { o.logoLocalPath = kept; }),
            [this](OverlaySettingsSheet &sheet) {
                QSignalSpy shown(&sheet, &OverlaySettingsSheet::logoChanged);
                auto *choose = child<QPushButton>(sheet, u"logoChoose"_s);
                pickLogo(sheet);
                // Both presses reach the chooser: the cancelled pick leaves the button usable for
                // the next one.
                pickLogo(sheet);
                EXPECT_EQ(test::fakeFiles(*services).requests().size(), 2);
                // The chooser comes back once the copy has failed.
                ASSERT_TRUE(QTest::qWaitFor([choose] { return choose->isEnabled(); }, 5000));
                // Neither pick announced a new logo.
                EXPECT_EQ(shown.size(), 0);
                // No alert was put over the sheet for the failed copy.
                EXPECT_EQ(OverlayDialog::topmost(), &sheet); // no message
                confirm(sheet);
            });
    ASSERT_TRUE(result.has_value());
    // The stored path is kept, and nothing was copied into the media folder.
    EXPECT_EQ(result->logoLocalPath, kept);
    EXPECT_TRUE(QDir(services->media.folderPath()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace vp
