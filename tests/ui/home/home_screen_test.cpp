// The main window as the user first sees it: title, size, home tabs, light look, French texts.
#include "app_services.h"
#include "services/storage/import_journal.h"
#include "support/await_task.h"
#include "support/fake_services.h"
#include "support/file_contents.h"
#include "support/modal_answer.h"
#include "ui/editor/playlist_editor_screen.h"
#include "ui/home/home_screen.h"
#include "ui/home/vitrel_pannex_app.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/bottom_navigation_bar.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/screen_stack.h"

#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextLayout>

namespace vp {
namespace {

TEST(HomeScreenTest, OpensOnTheScreensTabAtFullSize)
{
    VitrelPannexApp app(test::fakeServices());
    app.show();
    EXPECT_EQ(app.windowTitle(), QStringLiteral("Vitrel Pannex"));
    // Within the screen: its full 1280 x 720 on a screen that has the room.
    const QRect inner = app.geometry();
    const QRect outer = app.frameGeometry();
    // Frame margins come from how far the outer frame sticks out past the client area on each
    // side. For example, an outer rect of (0,0,1296,760) around an inner rect of (8,32,1280,720)
    // gives left 8, top 32, right 1295-1287 = 8 and bottom 759-751 = 8.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    // The expected size is computed by the same function from this screen's real area and frame,
    // so the test holds on any test screen and checks that the window actually used it.
    EXPECT_EQ(app.size(), VitrelPannexApp::initialSize(app.screen()->availableGeometry(), frame));
    EXPECT_TRUE(app.screen()->availableGeometry().contains(app.frameGeometry()));
    ASSERT_NE(app.home(), nullptr);
    // The home screen must be the only screen on the stack at start, with no other page pushed
    // over it.
    EXPECT_EQ(app.screens()->top(), app.home());
    EXPECT_EQ(app.home()->currentIndex(), HomeScreen::ScreensTab);

    // The tab widgets and navigation buttons are found by object name, so renaming any of these
    // objects breaks the test.
    auto *tabs = app.findChild<QStackedWidget *>(QStringLiteral("homeTabs"));
    ASSERT_NE(tabs, nullptr);
    // The Écrans tab's page carries the object name devicesTab, so it is the page shown at start.
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("devicesTab"));
    auto *screens = app.findChild<QAbstractButton *>(QStringLiteral("navScreens"));
    auto *programmes = app.findChild<QAbstractButton *>(QStringLiteral("navProgrammes"));
    ASSERT_TRUE(screens && programmes);
    EXPECT_EQ(screens->text(), QStringLiteral("Écrans"));
    EXPECT_EQ(programmes->text(), QStringLiteral("Programmes"));
    EXPECT_TRUE(screens->isChecked());
    EXPECT_FALSE(programmes->isChecked());
}

TEST(HomeScreenTest, TheWindowOpensWithinTheScreensAvailableArea)
{
    // The frame takes 8 + 8 = 16 pixels across and 32 + 8 = 40 down from the available area.
    const QMargins frame(8, 32, 8, 8);
    const struct
    {
        const char *name;
        QRect available;
        QSize size;
    } sizes[] = {
        {"full HD", QRect(0, 0, 1920, 1040), QSize(1280, 720)},
        {"just enough", QRect(0, 0, 1296, 760), QSize(1280, 720)},
        {"laptop 1366 x 768 less its task bar", QRect(0, 0, 1366, 728), QSize(1280, 688)},
        {"1024 x 640", QRect(0, 0, 1024, 640), QSize(1008, 600)},
        {"second screen to the left", QRect(-1024, 0, 1024, 640), QSize(1008, 600)},
    };
    // Each expected size equals the available area less 16 x 40, capped at 1280 x 720. For
    // example, 1366 x 728 gives min(1350, 1280) x min(688, 720) = 1280 x 688. The negative left of
    // the second screen changes nothing.
    for (const auto &c : sizes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VitrelPannexApp::initialSize(c.available, frame), c.size);
    }
    // Every window in the table below is placed on this 1024 x 600 screen.
    const QRect screen(0, 0, 1024, 600);
    const struct
    {
        const char *name;
        QRect window;
        QRect placed;
    } places[] = {
        {"inside", QRect(10, 10, 800, 500), QRect(10, 10, 800, 500)},
        {"past the bottom", QRect(10, 10, 1000, 600), QRect(10, 0, 1000, 600)},
        {"past the right", QRect(100, 0, 1000, 600), QRect(24, 0, 1000, 600)},
        {"bigger than the screen: top-left first", QRect(50, 50, 1100, 700),
         QRect(0, 0, 1100, 700)},
    };
    // A window whose bottom passes 600 moves up, so y 10 becomes 0. One whose right edge reaches
    // 100 + 1000 = 1100 moves left to x 24. One larger than the screen keeps its size and is
    // pinned to (0, 0), so only its right and bottom overflow.
    for (const auto &c : places) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VitrelPannexApp::placedInside(c.window, screen), c.placed);
    }
}

// Once the store is read at start, the files that a programme import cut short left and that no
// programme refers to go; those a programme refers to stay.
TEST(HomeScreenTest, TheStartRemovesWhatAnImportCutShortLeftForNothing)
{
    std::unique_ptr<AppServices> services = test::fakeServices();
    const MediaStore &media = services->media;
    // Both files live in the media folder, differing only in extension and id.
    const QString used = media.newPath(QStringLiteral(".jpg"),
                                       QStringLiteral("0e5ab1d2-1111-4222-8333-444455556666"));
    const QString left = media.newPath(QStringLiteral(".mp4"),
                                       QStringLiteral("1e5ab1d2-1111-4222-8333-444455556666"));
    {
        // The inner block ends the journal object's life before the app starts and runs its check
        // on stored data.
        ImportJournal journal(media.folderPath());
        ImportJournal::Names names = journal.names();
        // Each path is recorded as a file that an import started, and is given one byte of content
        // so that QFile::exists can tell whether the cleanup removed it.
        for (const QString &path : {used, left}) {
            names.record(path);
            test::writeFile(path, "x");
        }
    }
    SavedPlaylist programme;
    programme.localId = QStringLiteral("p1");
    programme.name = QStringLiteral("Hall");
    // Only `used` is referenced by a stored programme, so `left` is the one file that no programme
    // refers to.
    programme.items = {
        PlaylistItem::image({.id = QStringLiteral("a"), .durationSec = 5, .localFilePath = used})};
    test::awaitTask(services->store.upsertPlaylist(programme));

    VitrelPannexApp app(std::move(services));
    app.show();
    // The check is awaited so that both existence tests see the cleanup once it has finished.
    test::awaitTask(app.checkStoredData());
    EXPECT_TRUE(QFile::exists(used));
    EXPECT_FALSE(QFile::exists(left));
}

TEST(HomeScreenTest, SwitchingTabsKeepsBothTabsAsTheyWere)
{
    VitrelPannexApp app(test::fakeServices());
    app.show();
    auto *tabs = app.findChild<QStackedWidget *>(QStringLiteral("homeTabs"));
    // QPointer becomes null if the tab widget is destroyed, so the later checks can tell a kept
    // tab from a rebuilt one.
    QPointer<QWidget> devices = app.home()->tab(HomeScreen::ScreensTab);
    QPointer<QWidget> programmes = app.home()->tab(HomeScreen::ProgrammesTab);
    // State held by the players tab must survive a trip to the other tab.
    auto *typed = new QLineEdit(devices);
    typed->setText(QStringLiteral("en cours"));

    QTest::mouseClick(app.findChild<QAbstractButton *>(QStringLiteral("navProgrammes")),
                      Qt::LeftButton);
    EXPECT_EQ(app.home()->currentIndex(), HomeScreen::ProgrammesTab);
    EXPECT_EQ(tabs->currentWidget(), programmes.data());
    // The tab that is not shown stays alive but hidden.
    EXPECT_FALSE(devices->isVisible());

    QTest::mouseClick(app.findChild<QAbstractButton *>(QStringLiteral("navScreens")),
                      Qt::LeftButton);
    EXPECT_EQ(app.home()->currentIndex(), HomeScreen::ScreensTab);
    // This is asserted before the pointers are dereferenced below, so a destroyed tab fails the
    // test cleanly instead of crashing it.
    ASSERT_TRUE(devices && programmes);
    EXPECT_EQ(tabs->currentWidget(), devices.data());
    // Still two pages, so switching tabs added no new page to the stack.
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(app.home()->tab(HomeScreen::ScreensTab), devices.data());
    EXPECT_EQ(typed->text(), QStringLiteral("en cours"));
}

// The window fills the registry: a tab opens another part's screen through it.
TEST(HomeScreenTest, TheProgrammesTabOpensTheEditorThroughTheWindowsRegistry)
{
    VitrelPannexApp app(test::fakeServices());
    app.show();
    QTest::mouseClick(app.findChild<QAbstractButton *>(QStringLiteral("navProgrammes")),
                      Qt::LeftButton);
    app.findChild<QPushButton *>(QStringLiteral("newProgrammeButton"))->click();
    // This polls for up to 5 seconds until a PlaylistEditorScreen is the top of the screen stack.
    EXPECT_TRUE(QTest::qWaitFor(
        [&app] { return qobject_cast<PlaylistEditorScreen *>(app.screens()->top()); }, 5000));
}

TEST(HomeScreenTest, KeepsTheLightPaletteUnderADarkSystemSetting)
{
    QPalette dark;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        dark.setColor(role, QColor(0x20, 0x20, 0x20));
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(role, QColor(0xF0, 0xF0, 0xF0));
    }
    // This mimics a system set to dark before the program starts: dark backgrounds and near-white
    // text.
    QApplication::setPalette(dark);

    // The program starting under that setting.
    VitrelPannexApp::applyApplicationSettings();
    VitrelPannexApp app(test::fakeServices());
    app.show();
    const QPalette light = appPalette();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), light.color(QPalette::Window));
    EXPECT_EQ(app.palette().color(QPalette::Window), light.color(QPalette::Window));
    // QColor lightness runs from 0 to 255, so the window must be near white and its text near
    // black.
    EXPECT_GT(app.palette().color(QPalette::Window).lightness(), 230);
    EXPECT_LT(app.palette().color(QPalette::WindowText).lightness(), 40);
    EXPECT_EQ(app.palette().color(QPalette::Highlight), appColorScheme().primary);
    // Fusion under the program's style sheet: the sheet only adds to what the palette draws.
    EXPECT_EQ(qApp->styleSheet(), appStyleSheet());
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    // Fusion's own standard palette is the reference, which shows that the application style is
    // Fusion underneath the sheet.
    EXPECT_EQ(QApplication::style()->standardPalette().color(QPalette::Window),
              fusion->standardPalette().color(QPalette::Window));

    // The system turns dark while the program runs.
    QApplication::setPalette(dark);
    // The dark palette is set again and a ThemeChange is sent by hand, as the system would on a
    // live switch. The application palette must then come back light.
    QEvent themeChange(QEvent::ThemeChange);
    QApplication::sendEvent(&app, &themeChange);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), light.color(QPalette::Window));
}

// The test main sets the application up through the program's own applyApplicationSettings(),
// so these are the texts of the translator the program installs.
TEST(HomeScreenTest, QtStandardDialogsShowFrenchButtons)
{
    VitrelPannexApp app(test::fakeServices());
    app.show();
    EXPECT_EQ(QLocale().language(), QLocale::French);
    EXPECT_EQ(QLocale().territory(), QLocale::France);

    QString cancelText;
    QString okText;
    // QMessageBox::question blocks in its own event loop, so the callback reads the Cancel text
    // and answers the box once it is shown.
    test::whenModalOpens([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        cancelText = box->button(QMessageBox::Cancel)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    const auto pressed =
        QMessageBox::question(&app, QStringLiteral("Question"), QStringLiteral("Continuer ?"),
                              QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(pressed, QMessageBox::Cancel);
    // The ampersand marks a keyboard mnemonic and is stripped before the text is compared.
    EXPECT_EQ(cancelText.remove(QLatin1Char('&')), QStringLiteral("Annuler"));

    QDialogButtonBox buttons(QDialogButtonBox::Close | QDialogButtonBox::Save);
    okText = buttons.button(QDialogButtonBox::Close)->text().remove(QLatin1Char('&'));
    EXPECT_EQ(okText, QStringLiteral("Fermer"));
}

// Every icon name the program writes must be a ligature of the embedded font: a single glyph.
TEST(HomeScreenTest, IconNamesRenderAsSingleGlyphs)
{
    ASSERT_FALSE(materialIconFamily().isEmpty());
    const QStringList names = {
        QStringLiteral("tv"),         QStringLiteral("playlist_play"), QStringLiteral("north"),
        QStringLiteral("north_east"), QStringLiteral("east"),          QStringLiteral("south_east"),
        QStringLiteral("south"),      QStringLiteral("south_west"),    QStringLiteral("west"),
        QStringLiteral("north_west"), QStringLiteral("arrow_back"),    QStringLiteral("check")};
    for (const QString &name : names) {
        // The text is laid out in the icon font at 24 pixels. If the font has no ligature for the
        // name, each letter shapes to its own glyph, so "tv" would count 2.
        QTextLayout layout(name, materialIconFont(24));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        qsizetype glyphs = 0;
        for (const QGlyphRun &run : layout.glyphRuns())
            glyphs += run.glyphIndexes().size();
        EXPECT_EQ(glyphs, 1) << name.toStdString();
        // value(0) yields an empty run when there is none. This check fails if a fallback font,
        // not the icon family, drew the name.
        EXPECT_EQ(layout.glyphRuns().value(0).rawFont().familyName(), materialIconFamily())
            << name.toStdString();
    }
}

// Share of the pixels of `box` in `image` drawn in `ink` (give or take antialiasing).
double inkShare(const QImage &image, const QRect &box, const QColor &ink)
{
    int inked = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as ink when the sum of its red, green and blue differences is under
            // 60. For example, (110,60,180) against (100,50,200) sums to 10 + 10 + 20 = 40, so it
            // counts.
            if (qAbs(c.red() - ink.red()) + qAbs(c.green() - ink.green()) +
                    qAbs(c.blue() - ink.blue()) <
                60)
                ++inked;
        }
    }
    // QRect right() and bottom() are inclusive, so the loops cover exactly width x height pixels.
    return static_cast<double>(inked) / (box.width() * box.height());
}

// The chosen destination shows a filled icon, the others an outlined one: the same destination
// covers much more of its icon square with ink once chosen, and choosing another tab swaps them.
TEST(HomeScreenTest, NavigationIconsAreFilledWhenChosenAndOutlinedOtherwise)
{
    VitrelPannexApp app(test::fakeServices());
    app.show();
    auto *bar = app.findChild<BottomNavigationBar *>(QStringLiteral("homeNavigation"));
    ASSERT_NE(bar, nullptr);
    const ColorScheme &scheme = appColorScheme();
    // Ink of destination `index` over its 24-pixel icon square, in the pill 12 pixels down.
    const auto ink = [&](int index) {
        QAbstractButton *button = bar->destination(index);
        // The expected ink colour follows the checked state, matching the two colours the bar
        // draws chosen and other destinations in.
        const QColor color =
            button->isChecked() ? scheme.onSecondaryContainer : scheme.onSurfaceVariant;
        // The square is centred across the button and spans y 16 to 39. For example, a
        // 200-pixel-wide button samples x 88 to 111.
        return inkShare(button->grab().toImage(), QRect(button->width() / 2 - 12, 16, 24, 24),
                        color);
    };
    ASSERT_EQ(bar->count(), 2);
    const double chosenScreens = ink(0);
    const double otherProgrammes = ink(1);
    // The two destinations show different icons.
    EXPECT_NE(bar->shownIcon(0), bar->shownIcon(1));
    QTest::mouseClick(app.findChild<QAbstractButton *>(QStringLiteral("navProgrammes")),
                      Qt::LeftButton);
    const double otherScreens = ink(0);
    const double chosenProgrammes = ink(1);
    // Each destination's ink share must be at least 1.5 times larger when chosen than when not.
    EXPECT_GT(chosenScreens, 1.5 * otherScreens);
    EXPECT_GT(chosenProgrammes, 1.5 * otherProgrammes);
    EXPECT_GT(otherScreens, 0.05) << "the outline is drawn";
    EXPECT_GT(otherProgrammes, 0.05) << "the outline is drawn";
}

// The kit's components as the style sheet draws them: a filled button in the primary colour, an
// outlined one on the window's colour, a hint far lighter than a typed value.
TEST(HomeScreenTest, KitComponentsFollowTheApplicationStyle)
{
    const ColorScheme &scheme = appColorScheme();
    QWidget window;
    window.resize(400, 200);
    auto *filled = new QPushButton(QStringLiteral("Continuer"), &window);
    // Only the first button gets the filled style. The second keeps whatever the application style
    // sheet gives a plain push button.
    applyFilledButtonStyle(filled);
    auto *outlined = new QPushButton(QStringLiteral("Relancer"), &window);
    outlined->move(0, 60);
    window.show();
    // The window must be exposed before grab() so that the buttons render with the style sheet
    // applied.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The sample point is 12 pixels in from the left at half height, inside the fill and away from
    // the rounded corners.
    const auto middleLeft = [](QPushButton *button) {
        return button->grab().toImage().pixelColor(12, button->height() / 2);
    };
    EXPECT_EQ(middleLeft(filled), scheme.primary);
    EXPECT_NE(middleLeft(outlined), scheme.primary);

    QLineEdit field;
    const QPalette palette = field.palette();
    const int value = palette.color(QPalette::Text).lightness();
    const int hint = palette.color(QPalette::PlaceholderText).lightness();
    const int background = palette.color(QPalette::Base).lightness();
    // For example, a value of 30 on a background of 255 puts the hint above 30 + 75 = 105 and
    // below 215.
    EXPECT_GT(hint - value, (background - value) / 3);
    EXPECT_LT(hint, background - 40);
}

TEST(ScreenStackTest, PushesAndPopsFullPageScreens)
{
    VitrelPannexApp app(test::fakeServices());
    app.show();
    ScreenStack *stack = app.screens();
    QSignalSpy closed(stack, &ScreenStack::screenClosed);

    // With only the home screen on the stack, pop() refuses and returns false.
    EXPECT_FALSE(stack->pop()) << "the home screen is never popped";
    auto *first = new QWidget;
    // A nested child is used to show that of() finds the stack from any widget inside a pushed
    // screen.
    auto *inner = new QWidget(first);
    stack->push(first);
    auto *second = new QWidget;
    stack->push(second);
    // The depth is 3: the home screen plus the two pushed screens.
    EXPECT_EQ(stack->depth(), 3);
    EXPECT_EQ(stack->currentWidget(), second);
    EXPECT_EQ(ScreenStack::of(inner), stack);
    EXPECT_EQ(ScreenStack::of(app.home()->tab(0)), stack);

    QPointer<QWidget> firstGuard(first);
    QPointer<QWidget> secondGuard(second);
    // Popping `first` also removes `second` above it, so screenClosed fires twice.
    EXPECT_TRUE(stack->pop(first)) << "closing a screen closes the ones over it";
    EXPECT_EQ(closed.count(), 2);
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_EQ(stack->currentWidget(), app.home());
    EXPECT_TRUE(app.home()->isVisible());
    // The popped screens are not gone right away, so this polls until both guards clear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !firstGuard && !secondGuard; }));
    // The home screen cannot be popped by name either.
    EXPECT_FALSE(stack->pop(app.home()));
}

} // namespace
} // namespace vp
