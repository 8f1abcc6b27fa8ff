// Where the keyboard is, as a user sees it: every stop of the screens below draws its focus all
// round at 3:1 at least against what is there without it (read from the rendered window, chosen
// cells and pictograms included); Enter presses the focused button as Space does; and a scroll
// area brings into view the control the keyboard moves to.
#include "models/item_kind.h"
#include "models/legal/legal_board_config.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/dialog_services.h"
#include "support/focus_contrast.h"
#include "support/item_dialog_driver.h"
#include "support/overlay_driving.h"
#include "support/player_screen_test.h"
#include "support/run_queued_events.h"
#include "ui/home/home_screen.h"
#include "ui/kit/arrow_picker_dialog.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/legal_board/legal_rubric_dialog.h"
#include "ui/players/add_device_screen.h"
#include "ui/programmes/schedule_screen.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

void activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

class FocusShownTest : public test::PlayerScreenTest
{
  protected:
    void SetUp() override
    {
        PlayerScreenTest::SetUp();
        activate(&window);
        SavedPlaylist programme;
        programme.localId = u"vitrine"_s;
        programme.name = u"Vitrine"_s;
        programme.updatedAt = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
        test::awaitTask(services->store.savePlaylists({programme}));
        test::awaitTask(services->store.saveDevices({device}));
    }

    void push(QWidget *screen)
    {
        pushed = screen;
        stack->push(screen);
    }

    HomeScreen *openHome(int tab, const char *card)
    {
        auto *home = new HomeScreen(*services, dialogs);
        push(home);
        home->setCurrentIndex(tab);
        EXPECT_TRUE(QTest::qWaitFor(
            [home, card] { return home->findChild<QWidget *>(QLatin1String(card)); }, 5000));
        return home;
    }

    // An overlay opened over the window by `open`, walked, then closed.
    void walkOverlay(const std::function<OverlayDialog *()> &open)
    {
        OverlayDialog *dialog = open();
        dialog->open();
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->isVisible(); }, 5000));
        test::expectEveryStopSeen(&window);
        dialog->reject();
        ASSERT_TRUE(test::waitForNoDialog());
    }

    LegalRubricDialog *rubricDialog(const QString &color)
    {
        LegalRubric rubric;
        rubric.id = u"r"_s;
        rubric.name = u"Travaux"_s;
        rubric.picto = u"megaphone"_s;
        rubric.color = color;
        LegalRubricDialog::Inputs inputs;
        inputs.rubric = rubric;
        inputs.files = &files;
        return new LegalRubricDialog(&window, std::move(inputs));
    }

    QList<std::pair<QString, QString>> files;
};

TEST_F(FocusShownTest, EveryStopDrawsItsFocusAllRoundAtThreeToOne)
{
    struct Case
    {
        const char *what;
        std::function<void()> walk;
    };
    const QList<Case> cases = {
        // Refresh and the floating button, the players' cards.
        {"players tab",
         [this] {
             openHome(HomeScreen::ScreensTab, "deviceTile");
             test::expectEveryStopSeen(&window);
         }},
        // Import and share, the programmes' cards.
        {"programmes tab",
         [this] {
             openHome(HomeScreen::ProgrammesTab, "programmeCard");
             test::expectEveryStopSeen(&window);
         }},
        // The back arrow and the icon buttons of an app bar.
        {"schedule",
         [this] {
             auto *screen = new ScheduleScreen(*services, device);
             push(screen);
             ASSERT_TRUE(QTest::qWaitFor([screen] { return !screen->isLoading(); }, 5000));
             test::expectEveryStopSeen(&window);
         }},
        // Nine cells, one of them chosen, the hint and the two buttons.
        {"arrow picker",
         [this] {
             walkOverlay([this] {
                 return new ArrowPickerDialog(&window, u"Direction de « Guichet 1 »"_s, u"ne"_s,
                                              std::nullopt);
             });
         }},
        {"arrow picker, no arrow chosen",
         [this] {
             walkOverlay([this] {
                 return new ArrowPickerDialog(&window, u"Direction de « Guichet 1 »"_s,
                                              std::nullopt, std::nullopt);
             });
         }},
        // The chosen pictogram and the chosen colour, on a dark and on a light rubric colour.
        {"rubric, marine", [this] { walkOverlay([this] { return rubricDialog(u"#2C5D8A"_s); }); }},
        {"rubric, jaune", [this] { walkOverlay([this] { return rubricDialog(u"#D39B16"_s); }); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.walk();
        if (HasFatalFailure()) return;
        delete pushed.data();
        test::runQueuedEvents();
    }
}

// "USB" and "Réseau", and every other stop of the ticket kiosk's form.
TEST(FocusShownDialogTest, EveryStopOfTheTicketKioskDialogDrawsItsFocusAtThreeToOne)
{
    std::unique_ptr<AppServices> services = test::dialogServices();
    DialogRegistry dialogs = test::itemDialogs(*services);
    test::ItemDialogDriver driver;
    activate(driver.window());
    driver.openEntry(dialogs, KindId::queueKiosk, std::nullopt);
    ASSERT_TRUE(driver.find(u"printerUsb"_s)->isVisible());
    test::expectEveryStopSeen(driver.window());
    driver.pressEscape();
    driver.result();
}

// The floating "Ajouter un écran" and the typed address's "Continuer", which only Space pressed:
// Enter and the keypad's Enter press them; a held key presses once; Enter with a modifier, or in
// a field, presses nothing.
TEST_F(FocusShownTest, EnterPressesTheFocusedButton)
{
    const std::pair<Qt::Key, Qt::KeyboardModifiers> enters[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto &[key, modifiers] : enters) {
        SCOPED_TRACE(key);
        openHome(HomeScreen::ScreensTab, "deviceTile");
        auto *add = window.findChild<QPushButton *>(u"addDeviceButton"_s);
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, key, modifiers);
        AddDeviceScreen *screen = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (screen = window.findChild<AddDeviceScreen *>()) != nullptr; }, 5000));
        screen->setCurrentTab(AddDeviceScreen::ManualTab);
        auto *next = screen->findChild<QPushButton *>(u"manualContinue"_s);
        QSignalSpy pressed(next, &QPushButton::clicked);
        const auto *ipError = screen->findChild<QLabel *>(u"manualIpError"_s);

        // The name field's own Enter goes to the address field, and presses nothing.
        auto *name = screen->findChild<QLineEdit *>(u"manualName"_s);
        name->setFocus(Qt::TabFocusReason);
        QTest::keyClick(name, key, modifiers);
        EXPECT_TRUE(screen->findChild<QLineEdit *>(u"manualIp"_s)->hasFocus());
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, key, modifiers | Qt::ControlModifier);
        QKeyEvent held(QEvent::KeyPress, key, modifiers, QString(), true);
        QApplication::sendEvent(next, &held);
        EXPECT_EQ(pressed.size(), 0);
        EXPECT_FALSE(ipError->isVisible());

        QTest::keyClick(next, key, modifiers);
        EXPECT_EQ(pressed.size(), 1);
        EXPECT_TRUE(ipError->isVisible()) << "the empty address is refused as after a tap";
        ScreenStack::of(screen)->pop(screen);
        delete pushed.data();
        test::runQueuedEvents();
    }
}

// Qt's own dialogs (the file chooser) keep their convention: Enter on a focused tool button such
// as the chooser's "new folder" presses the dialog's default button, not the focused one.
TEST(EnterInQtDialogs, PressesTheDefaultButtonNotTheFocusedOne)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *newFolder = new QToolButton(&dialog);
    newFolder->setFocusPolicy(Qt::StrongFocus);
    auto *open = new QPushButton(u"Ouvrir"_s, &dialog);
    open->setDefault(true);
    layout->addWidget(newFolder);
    layout->addWidget(open);
    QSignalSpy folderMade(newFolder, &QToolButton::clicked);
    QSignalSpy opened(open, &QPushButton::clicked);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    newFolder->setFocus(Qt::TabFocusReason);
    QTest::keyClick(newFolder, Qt::Key_Return);
    EXPECT_EQ(folderMade.size(), 0);
    EXPECT_EQ(opened.size(), 1);
}

// A page that scrolls between a control above it and one below it: the keyboard's moves into it
// bring the whole control reached into view, from either side; a click, or the program giving the
// focus back, leaves the page where it is (on what the screen has just shown).
TEST(FocusShownScrollTest, TheScrollAreaShowsTheControlTheKeyboardMovesTo)
{
    QWidget window;
    window.resize(320, 300);
    auto *layout = new QVBoxLayout(&window);
    auto *above = new QPushButton(u"Au-dessus"_s, &window);
    layout->addWidget(above);
    auto *scroll = setUpVerticalScroll(new QScrollArea(&window), u"page"_s);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *first = new QPushButton(u"Premier"_s, content);
    column->addWidget(first);
    auto *tall = new QLabel(u"…"_s, content);
    tall->setFixedHeight(1500);
    column->addWidget(tall);
    // A field: Qt's own scrolling would show only its cursor, half a field.
    auto *last = new QLineEdit(u"Dernier"_s, content);
    column->addWidget(last);
    scroll->setWidget(content);
    layout->addWidget(scroll);
    auto *below = new QPushButton(u"En dessous"_s, &window);
    layout->addWidget(below);
    window.show();
    activate(&window);
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    const auto inView = [scroll](QWidget *control) {
        const QRect place(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
        return scroll->viewport()->rect().contains(place);
    };
    struct Case
    {
        const char *what;
        int startAt;
        QWidget *from;
        std::function<void(QWidget *)> move;
        QWidget *reached;
        bool shown;
    };
    const QList<Case> cases = {
        {"Tab from above", bar->maximum(), above,
         [](QWidget *w) { QTest::keyClick(w, Qt::Key_Tab); }, first, true},
        {"Shift+Tab from below", 0, below,
         [](QWidget *w) { QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier); }, last, true},
        {"the program giving it the focus", 0, nullptr,
         [last](QWidget *) { last->setFocus(Qt::OtherFocusReason); }, last, false},
        {"a click", 0, nullptr, [last](QWidget *) { last->setFocus(Qt::MouseFocusReason); }, last,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        above->setFocus(Qt::OtherFocusReason);
        bar->setValue(c.startAt);
        if (c.from) c.from->setFocus(Qt::OtherFocusReason);
        c.move(c.from);
        EXPECT_TRUE(c.reached->hasFocus());
        EXPECT_EQ(inView(c.reached), c.shown);
    }
}

} // namespace
} // namespace vp
