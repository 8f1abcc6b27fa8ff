// The screens with cards driven by the keyboard alone: Tab reaches every card and Enter or Space
// opens it as a tap does; and every Tab stop of a screen shows that it has the focus.
#include "models/players/device_schedule.h"
#include "services/players/device_api.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/overlay_driving.h"
#include "support/player_screen_test.h"
#include "support/tab_walk.h"
#include "ui/home/home_screen.h"
#include "ui/kit/card_row.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/legal_board/legal_rubric_dialog.h"
#include "ui/players/confirm_device_sheet.h"
#include "ui/players/device_detail_screen.h"
#include "ui/players/device_tile.h"
#include "ui/players/devices_tab.h"
#include "ui/programmes/schedule_screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace vp {
namespace {

using namespace std::chrono_literals;
using test::expectEveryStopDrawn;
using test::tabStops;

// The fixture stores three programmes, three players and a three-slot schedule, so every screen
// under test shows exactly three cards.
class KeyboardFocusTest : public test::PlayerScreenTest
{
  protected:
    void SetUp() override
    {
        PlayerScreenTest::SetUp();
        // The fixture window is made active so that the focus and key clicks below reach its
        // widgets.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // All records share one fixed change time, so no card's place depends on the clock.
        const QDateTime changed(QDate(2025, 3, 1), QTime(9, 0));
        for (const char *name : {"Vitrine", "Menu", "Accueil"}) {
            SavedPlaylist programme;
            // Ids are the lowercased names, so "menu" matches the programId that every schedule
            // slot uses.
            programme.localId = QString::fromLatin1(name).toLower();
            programme.name = QString::fromLatin1(name);
            programme.updatedAt = changed;
            programmes << programme;
        }
        test::awaitTask(services->store.savePlaylists(programmes));
        QList<Device> devices;
        for (const char *name : {"Hall", "Salle", "Vitrine"}) {
            // Each player is a copy of the fixture's device with only its id and name replaced.
            Device other = device;
            other.id = QString::fromLatin1(name).toLower();
            other.name = QString::fromLatin1(name);
            devices << other;
        }
        test::awaitTask(services->store.saveDevices(devices));
        std::vector<ScheduleSlot> slotList;
        for (const char *label : {"Matin", "Midi", "Soir"}) {
            ScheduleSlot slot;
            slot.id = QString::fromLatin1(label).toLower();
            slot.label = QString::fromLatin1(label);
            slot.programId = QStringLiteral("menu");
            slot.days = {1, 2, 3};
            slot.startTime = QStringLiteral("09:00");
            slot.endTime = QStringLiteral("12:00");
            slotList.push_back(slot);
        }
        // The schedule belongs to the fixture's own device, the one openSchedule() shows.
        test::awaitTask(services->store.upsertSchedule({.deviceId = device.id,
                                                        .programIds = {QStringLiteral("menu")},
                                                        .timeSlots = slotList,
                                                        .defaultProgramId = QStringLiteral("menu"),
                                                        .updatedAt = PreciseDateTime(changed)}));
    }

    void push(QWidget *screen)
    {
        // The last pushed screen is remembered so that each case can delete it before the next one
        // opens.
        pushed = screen;
        stack->push(screen);
    }

    // The home screen on its tab `index`, its list shown.
    void openHome(int index)
    {
        auto *home = new HomeScreen(*services, dialogs);
        push(home);
        home->setCurrentIndex(index);
        // The wait ends once three cards with the tab's object name exist, one for each stored
        // record.
        const char *card = index == HomeScreen::ProgrammesTab ? "programmeCard" : "deviceTile";
        ASSERT_TRUE(QTest::qWaitFor(
            [home, card] { return home->findChildren<QWidget *>(QLatin1String(card)).size() == 3; },
            5000));
    }

    void openSchedule()
    {
        auto *screen = new ScheduleScreen(*services, device);
        push(screen);
        // This waits for loading to finish so that the slot cards exist before they are walked.
        ASSERT_TRUE(QTest::qWaitFor([screen] { return !screen->isLoading(); }, 5000));
    }

    QList<SavedPlaylist> programmes;
};

TEST_F(KeyboardFocusTest, TabReachesEveryCardAndEnterOrSpaceOpensItAsATapDoes)
{
    // What a card opened, shown: a sheet over the screen, or a screen pushed on it.
    const auto sheetNamed = [](const char *name) {
        // Each call builds a poller that returns the topmost overlay only if it has the given name
        // and is visible, otherwise null.
        return [name]() -> QWidget * {
            OverlayDialog *sheet = OverlayDialog::topmost();
            return sheet && sheet->objectName() == QLatin1String(name) && sheet->isVisible()
                       ? sheet
                       : nullptr;
        };
    };
    // Rejecting the sheet closes it without applying anything.
    const auto closeSheet = [](QWidget *sheet) { static_cast<OverlayDialog *>(sheet)->reject(); };
    struct Case
    {
        const char *screen;
        std::function<void()> open;
        const char *card;
        std::function<QWidget *()> opened;
        std::function<void(QWidget *)> close;
        // Which record the card shows and which one the opened sheet or screen is about; none
        // where the sheet does not say.
        std::function<QString(QWidget *)> cardRecord;
        std::function<QString(QWidget *)> openedRecord;
    };
    const QList<Case> cases = {
        {"programmes tab", [this] { openHome(HomeScreen::ProgrammesTab); }, "programmeCard",
         sheetNamed("programmeActionsSheet"), closeSheet, nullptr, nullptr},
        {"players tab", [this] { openHome(HomeScreen::ScreensTab); }, "deviceTile",
         [this]() -> QWidget * { return window.findChild<DeviceDetailScreen *>(); },
         [](QWidget *detail) {
             // The list is read again once the detail screen closes.
             auto *tab = detail->window()->findChild<DevicesTab *>();
             // The spy is made before the pop so that a reload emitted during it is not missed.
             QSignalSpy loaded(tab, &DevicesTab::devicesLoaded);
             ScreenStack::of(detail)->pop(detail);
             EXPECT_TRUE(QTest::qWaitFor([&loaded] { return !loaded.isEmpty(); }, 5000));
         },
         [](QWidget *card) { return static_cast<DeviceTile *>(card)->device().id; },
         [](QWidget *detail) { return static_cast<DeviceDetailScreen *>(detail)->device().id; }},
        {"schedule", [this] { openSchedule(); }, "slotCard", sheetNamed("slotEditorSheet"),
         closeSheet, [](QWidget *card) { return static_cast<CardRow *>(card)->title(); },
         [](QWidget *sheet) {
             return sheet->findChild<QLineEdit *>(QStringLiteral("slotLabel"))->text();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        c.open();
        // ASSERT_* inside open() returns only from that lambda, so the fatal failure is checked
        // here to stop the test.
        if (HasFatalFailure()) return;
        // Each key is tried on a different card: Return on the first, Enter on the second, Space
        // on the third.
        const std::pair<Qt::Key, int> presses[] = {
            {Qt::Key_Return, 0}, {Qt::Key_Enter, 1}, {Qt::Key_Space, 2}};
        for (const auto &[key, index] : presses) {
            SCOPED_TRACE(index);
            // Walked again each time: a screen may make its cards anew once what they opened
            // has closed.
            QList<QWidget *> cards;
            for (QWidget *stop : tabStops(&window)) {
                if (stop->objectName() == QLatin1String(c.card)) cards << stop;
            }
            ASSERT_EQ(cards.size(), 3);
            QWidget *card = cards.at(index);
            // TabFocusReason makes the focus look as if the user had tabbed onto the card.
            card->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(card->hasFocus());
            // The card's record is read before the key press, since the card may be rebuilt once
            // what it opened closes.
            const QString record = c.cardRecord ? c.cardRecord(card) : QString();
            QTest::keyClick(card, key);
            QWidget *shown = nullptr;
            // The opened widget is kept from inside the poll so that it can be checked and closed
            // below.
            ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = c.opened()) != nullptr; }, 5000));
            if (c.openedRecord) {
                EXPECT_EQ(c.openedRecord(shown), record);
            }
            c.close(shown);
            // This waits until the sheet or screen is gone and queued events have run before the
            // next card is walked.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !c.opened(); }, 5000));
            test::runQueuedEvents();
        }
        // data() is null if the screen was already destroyed, and deleting null does nothing.
        delete pushed.data();
        test::runQueuedEvents();
    }
}

TEST_F(KeyboardFocusTest, EveryStopOfAScreenShowsThatItHasTheFocus)
{
    const QList<std::pair<const char *, std::function<void()>>> screens = {
        {"players tab", [this] { openHome(HomeScreen::ScreensTab); }},
        {"programmes tab", [this] { openHome(HomeScreen::ProgrammesTab); }},
        {"schedule", [this] { openSchedule(); }},
    };
    for (const auto &[name, open] : screens) {
        SCOPED_TRACE(name);
        open();
        if (HasFatalFailure()) return;
        // The checks run on the whole fixture window with the screen on top.
        expectEveryStopDrawn(&window);
        delete pushed.data();
        test::runQueuedEvents();
    }
}

TEST_F(KeyboardFocusTest, EveryStopOfTheScreenTypeAndRubricDialogsShowsThatItHasTheFocus)
{
    // The sheet targets the fixture's player at its host and port, with a 2-second timeout on
    // every call and a 20 ms wait between retries.
    auto *confirm = new ConfirmDeviceSheet(
        stack,
        {.id = QStringLiteral("p2"),
         .name = QStringLiteral("Hall"),
         .ip = player.host(),
         .port = player.port()},
        {.makeApi = [] { return std::make_unique<DeviceApi>(DeviceApi::Timeouts::uniform(2s)); },
         .retryDelay = 20ms});
    confirm->open();
    // The check waits for the screen type selector so that the sheet's Tab stops include it.
    ASSERT_TRUE(QTest::qWaitFor(
        [confirm] { return confirm->findChild<QWidget *>(QStringLiteral("screenTypeSelector")); },
        5000));
    {
        SCOPED_TRACE("Confirmer cet écran");
        expectEveryStopDrawn(&window);
    }
    confirm->reject();
    ASSERT_TRUE(test::waitForNoDialog());

    // The dialog gets a pointer to this empty local list, which lives until the end of the test,
    // after the dialog is rejected.
    const QList<std::pair<QString, QString>> files;
    LegalRubricDialog::Inputs inputs;
    inputs.files = &files;
    auto *rubric = new LegalRubricDialog(&window, std::move(inputs));
    rubric->open();
    // The trace has no enclosing block, so it stays in force until the test ends.
    SCOPED_TRACE("rubrique");
    expectEveryStopDrawn(&window);
    rubric->reject();
}

} // namespace
} // namespace vp
