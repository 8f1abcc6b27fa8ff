// Where the keyboard is, as a user sees it. Every screen, sheet and dialog the program opens is
// walked with Tab: each stop draws its focus all round at 3:1 at least against what is there
// without it (read from the rendered window, chosen cells and pictograms included), and against
// what the pointer resting on it shows. Tab reaches every card and Enter or Space opens it as a
// tap does; Enter presses the focused button as Space does; and a scroll area brings into view
// the control the keyboard moves to.
#include "models/add_item_catalogue.h"
#include "models/item_kind.h"
#include "models/players/device_schedule.h"
#include "services/players/device_api.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/focus_contrast.h"
#include "support/overlay_driving.h"
#include "support/player_screen_test.h"
#include "support/playlist_item_fixtures.h"
#include "support/run_queued_events.h"
#include "support/tab_walk.h"
#include "ui/editor/playlist_editor_screen.h"
#include "ui/home/home_screen.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/kit/arrow_picker_dialog.h"
#include "ui/kit/card_row.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/legal_board/legal_board_editor_screen.h"
#include "ui/legal_board/legal_rubric_dialog.h"
#include "ui/players/add_device_screen.h"
#include "ui/players/confirm_device_sheet.h"
#include "ui/players/device_detail_screen.h"
#include "ui/players/device_tile.h"
#include "ui/players/devices_tab.h"
#include "ui/programmes/schedule_screen.h"
#include "ui/programmes/zone_editor_screen.h"
#include "ui/queue/queue_agent_screen.h"
#include "ui/sending/device_picker_sheet.h"
#include "ui/social/meta_publish_sheet.h"
#include "ui/social/social_accounts_screen.h"

#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <list>
#include <set>

namespace vp {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using test::expectEveryStopSeen;
using test::tabStops;

void activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// The program's window as it starts: three programmes, three players (all on the fake player)
// and a schedule of three slots, with every screen and dialog of the program registered.
class FocusShownTest : public test::PlayerScreenTest
{
  protected:
    void SetUp() override
    {
        PlayerScreenTest::SetUp();
        activate(&window);
        services->apiKeys = test::dummyApiKeys();
        const QDateTime changed(QDate(2025, 3, 1), QTime(9, 0));
        for (const char *name : {"Vitrine", "Menu", "Accueil"}) {
            SavedPlaylist programme;
            programme.localId = QString::fromLatin1(name).toLower();
            programme.name = QString::fromLatin1(name);
            programme.updatedAt = changed;
            programmes << programme;
        }
        // A room the availability dialog's room sheet offers.
        programmes[1].items = {PlaylistItem::meetingRoom(
            ApiKeys{}, {.id = u"m"_s,
                        .meetingRoomCalendarId = u"salle-a@mairie.example"_s,
                        .meetingRoomLabel = u"Salle A"_s})};
        test::awaitTask(services->store.savePlaylists(programmes));
        for (const char *name : {"Hall", "Salle", "Vitrine"}) {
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
            slot.programId = u"menu"_s;
            slot.days = {1, 2, 3};
            slot.startTime = u"09:00"_s;
            slot.endTime = u"12:00"_s;
            slotList.push_back(slot);
        }
        test::awaitTask(services->store.upsertSchedule({.deviceId = device.id,
                                                        .programIds = {u"menu"_s},
                                                        .timeSlots = slotList,
                                                        .defaultProgramId = u"menu"_s,
                                                        .updatedAt = PreciseDateTime(changed)}));
        // As the program's window fills it.
        QueueAgentScreen::serve(dialogs, *services);
        SocialAccountsScreen::serve(dialogs, *services);
        MetaPublishSheet::serve(dialogs, *services);
        PlaylistEditorScreen::serve(dialogs, *services);
        ScheduleScreen::serve(dialogs, *services);
        ZoneEditorScreen::serve(dialogs, *services);
        registerItemDialogs(dialogs, *services);
        LegalBoardEditorScreen::serve(dialogs, *services);
    }

    void TearDown() override
    {
        PlayerScreenTest::TearDown();
        running.clear();
        test::runQueuedEvents();
    }

    void push(QWidget *screen)
    {
        pushed = screen;
        stack->push(screen);
    }

    // The home screen on its tab `index`, its list shown.
    void openHome(int index)
    {
        auto *home = new HomeScreen(*services, dialogs);
        push(home);
        home->setCurrentIndex(index);
        const char *card = index == HomeScreen::ProgrammesTab ? "programmeCard" : "deviceTile";
        ASSERT_TRUE(QTest::qWaitFor(
            [home, card] { return home->findChildren<QWidget *>(QLatin1String(card)).size() == 3; },
            5000));
    }

    void openSchedule()
    {
        auto *screen = new ScheduleScreen(*services, device);
        push(screen);
        ASSERT_TRUE(QTest::qWaitFor([screen] { return !screen->isLoading(); }, 5000));
    }

    // Runs `task` until it ends, however long the case lasts.
    template <typename T> void start(QCoro::Task<T> task)
    {
        running.push_back(
            [](QCoro::Task<T> t) -> QCoro::Task<> { co_await std::move(t); }(std::move(task)));
    }

    // Whether a control `name` is shown in the window.
    bool shownNamed(const QString &name)
    {
        const QList<QWidget *> controls = window.findChildren<QWidget *>(name);
        return std::any_of(controls.begin(), controls.end(),
                           [](QWidget *control) { return control->isVisible(); });
    }

    // The control `name` shown in the window.
    QWidget *shown(const QString &name)
    {
        for (QWidget *control : window.findChildren<QWidget *>(name)) {
            if (control->isVisible()) return control;
        }
        ADD_FAILURE() << "no control " << name.toStdString();
        return nullptr;
    }

    // Waits for an overlay in front other than `before`.
    OverlayDialog *awaitOverlay(OverlayDialog *before)
    {
        OverlayDialog *front = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                front = OverlayDialog::topmost();
                return front && front != before && front->isVisible();
            },
            5000));
        return front != before ? front : nullptr;
    }

    static void close(OverlayDialog *overlay)
    {
        QPointer<OverlayDialog> kept(overlay);
        overlay->reject();
        EXPECT_TRUE(QTest::qWaitFor([&kept] { return !kept || !kept->isVisible(); }, 5000));
        test::runQueuedEvents();
    }

    // Walks the overlay that `open` shows, with `walk` (every stop of the window by default),
    // then closes it.
    void walkOverlay(const std::string &what, const std::function<void()> &open,
                     const std::function<void(OverlayDialog *)> &walk = {})
    {
        SCOPED_TRACE(what);
        OverlayDialog *before = OverlayDialog::topmost();
        open();
        OverlayDialog *overlay = awaitOverlay(before);
        if (!overlay) return;
        if (walk) {
            walk(overlay);
        } else {
            expectEveryStopSeen(&window);
        }
        close(overlay);
    }

    // Taps the control `name`: a button is clicked, a card pressed with Space as from the
    // keyboard.
    void click(const QString &name)
    {
        QWidget *control = shown(name);
        ASSERT_TRUE(control) << name.toStdString();
        if (auto *button = qobject_cast<QAbstractButton *>(control)) return button->click();
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Space);
    }

    // Walks the overlay that a tap on the control `name` shows.
    void walkOverlayOf(const QString &name)
    {
        walkOverlay(name.toStdString(), [this, name] { click(name); });
    }

    // Walks the screen that `open` pushes, then takes it off.
    void walkPushed(const std::string &what, const std::function<void()> &open,
                    const std::function<void(QWidget *)> &walk = {})
    {
        SCOPED_TRACE(what);
        QWidget *before = stack->top();
        open();
        QWidget *screen = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (screen = stack->top()) != before && screen->isVisible(); }, 5000));
        test::runQueuedEvents();
        if (walk) {
            walk(screen);
        } else {
            expectEveryStopSeen(&window);
        }
        QPointer<QWidget> kept(screen);
        stack->pop(screen);
        EXPECT_TRUE(QTest::qWaitFor([&kept] { return !kept; }, 5000));
    }

    QList<SavedPlaylist> programmes;
    QList<Device> devices;
    std::list<QCoro::Task<>> running;
};

TEST_F(FocusShownTest, TabReachesEveryCardAndEnterOrSpaceOpensItAsATapDoes)
{
    // What a card opened, shown: a sheet over the screen, or a screen pushed on it.
    const auto sheetNamed = [](const char *name) {
        return [name]() -> QWidget * {
            OverlayDialog *sheet = OverlayDialog::topmost();
            return sheet && sheet->objectName() == QLatin1String(name) && sheet->isVisible()
                       ? sheet
                       : nullptr;
        };
    };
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
             QSignalSpy loaded(tab, &DevicesTab::devicesLoaded);
             ScreenStack::of(detail)->pop(detail);
             EXPECT_TRUE(QTest::qWaitFor([&loaded] { return !loaded.isEmpty(); }, 5000));
         },
         [](QWidget *card) { return static_cast<DeviceTile *>(card)->device().id; },
         [](QWidget *detail) { return static_cast<DeviceDetailScreen *>(detail)->device().id; }},
        {"schedule", [this] { openSchedule(); }, "slotCard", sheetNamed("slotEditorSheet"),
         closeSheet, [](QWidget *card) { return static_cast<CardRow *>(card)->title(); },
         [](QWidget *sheet) { return sheet->findChild<QLineEdit *>(u"slotLabel"_s)->text(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        c.open();
        if (HasFatalFailure()) return;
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
            card->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(card->hasFocus());
            const QString record = c.cardRecord ? c.cardRecord(card) : QString();
            QTest::keyClick(card, key);
            QWidget *opened = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (opened = c.opened()) != nullptr; }, 5000));
            if (c.openedRecord) {
                EXPECT_EQ(c.openedRecord(opened), record);
            }
            c.close(opened);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !c.opened(); }, 5000));
            test::runQueuedEvents();
        }
        delete pushed.data();
        test::runQueuedEvents();
    }
}

// The home screen's two tabs and what their bars, cards and buttons open.
TEST_F(FocusShownTest, EveryStopOfTheHomeTabsAndWhatTheyOpenShowsItsFocus)
{
    openHome(HomeScreen::ScreensTab);
    {
        SCOPED_TRACE("players tab");
        expectEveryStopSeen(&window);
    }
    walkOverlayOf(u"counterButton"_s);
    walkPushed(
        "add a player", [this] { click(u"addDeviceButton"_s); },
        [this](QWidget *screen) {
            auto *add = static_cast<AddDeviceScreen *>(screen);
            for (int tab :
                 {AddDeviceScreen::SearchTab, AddDeviceScreen::QrTab, AddDeviceScreen::ManualTab}) {
                SCOPED_TRACE(tab);
                add->setCurrentTab(tab);
                test::runQueuedEvents();
                expectEveryStopSeen(&window);
            }
        });
    walkPushed("player's detail",
               [this] { stack->push(new DeviceDetailScreen(*services, dialogs, device)); });
    walkOverlay("send to which player",
                [this] { start(showDevicePickerSheet(stack->top(), devices)); });
    walkOverlay(
        "screen type",
        [this] {
            auto *confirm = new ConfirmDeviceSheet(
                stack,
                {.id = u"p2"_s, .name = u"Hall"_s, .ip = player.host(), .port = player.port()},
                {.makeApi =
                     [] { return std::make_unique<DeviceApi>(DeviceApi::Timeouts::uniform(2s)); },
                 .retryDelay = 20ms});
            confirm->open();
        },
        [this](OverlayDialog *confirm) {
            ASSERT_TRUE(QTest::qWaitFor(
                [confirm] { return confirm->findChild<QWidget *>(u"screenTypeSelector"_s); },
                5000));
            expectEveryStopSeen(&window);
        });
    walkPushed("queue console",
               [this] { start(dialogs.queueConsole(stack->top(), device, true)); });
    walkPushed("social accounts", [this] { start(dialogs.socialAccounts(stack->top())); });
    walkPushed(
        "zones", [this] { start(dialogs.zoneEditor(stack->top(), device)); },
        [this](QWidget *) {
            // Once the programmes the zones can play are read.
            ASSERT_TRUE(QTest::qWaitFor([this] { return shownNamed(u"zoneCard"_s); }, 5000));
            expectEveryStopSeen(&window);
            walkOverlayOf(u"zoneCard"_s);
        });
    delete pushed.data();
    test::runQueuedEvents();

    openHome(HomeScreen::ProgrammesTab);
    {
        SCOPED_TRACE("programmes tab");
        expectEveryStopSeen(&window);
    }
    walkOverlayOf(u"programmeCard"_s);
    walkOverlay(
        "publish", [this] { start(dialogs.publishSheet(stack->top(), programmes.first())); },
        [this](OverlayDialog *sheet) {
            // Once it knows which accounts are linked.
            ASSERT_TRUE(QTest::qWaitFor(
                [sheet] { return !sheet->findChild<QWidget *>(u"publishLoading"_s); }, 5000));
            test::runQueuedEvents();
            expectEveryStopSeen(&window);
        });
    delete pushed.data();
    test::runQueuedEvents();

    walkPushed(
        "schedule", [this] { openSchedule(); },
        [this](QWidget *) {
            expectEveryStopSeen(&window);
            walkOverlayOf(u"slotCard"_s);
            walkOverlayOf(u"scheduleAddSlot"_s);
            walkOverlayOf(u"scheduleAddProgramme"_s);
        });
}

// The programme editor, its rows' dialogs and sheets, and the add sheet with each of its
// categories open and with a search's results.
TEST_F(FocusShownTest, EveryStopOfTheProgrammeEditorAndItsSheetsShowsItsFocus)
{
    walkPushed(
        "programme editor",
        [this] {
            start(dialogs.programmeEditor(stack->top(), &dialogs, programmes.first(), device));
        },
        [this](QWidget *) {
            expectEveryStopSeen(&window);
            walkOverlayOf(u"overlayLine"_s);
            walkOverlayOf(u"shapeLine"_s);
            walkOverlay(
                "add sheet", [this] { click(u"addItemButton"_s); },
                [this](OverlayDialog *sheet) {
                    for (const AddItemCategory &category : AddItemCatalogue::rectangular()) {
                        SCOPED_TRACE(category.key.toStdString());
                        auto *header = sheet->findChild<QAbstractButton *>(u"addItemCategory_"_s +
                                                                           category.key);
                        ASSERT_TRUE(header);
                        // Opened, unless it is the one the sheet opened on.
                        const QString first =
                            QString::fromLatin1(ItemKind::of(category.entries.first().kind).name);
                        if (!sheet->findChild<QWidget *>(u"addItemEntry_"_s + first))
                            header->click();
                        test::runQueuedEvents();
                        expectEveryStopSeen(&window);
                    }
                    SCOPED_TRACE("search");
                    sheet->findChild<QLineEdit *>(u"addItemSearch"_s)->setText(u"m"_s);
                    test::runQueuedEvents();
                    expectEveryStopSeen(&window);
                });
        });
}

// Through the add sheet's catalogue, every item dialog, as it opens to add an item.
TEST_F(FocusShownTest, EveryStopOfEveryItemDialogShowsItsFocus)
{
    std::set<KindId> kinds;
    for (bool round : {false, true}) {
        for (const AddItemCategory &category : AddItemCatalogue::of(round)) {
            for (const AddItemEntry &entry : category.entries)
                kinds.insert(entry.kind);
        }
    }
    QWidget *context = stack->top();
    for (KindId kind : kinds) {
        const std::string name = ItemKind::of(kind).name;
        auto done = std::make_shared<bool>(false);
        const auto open = [&] {
            running.push_back([](QCoro::Task<DialogRegistry::ItemResult> task,
                                 std::shared_ptr<bool> ended) -> QCoro::Task<> {
                co_await std::move(task);
                *ended = true;
            }(dialogs.open(context, kind, std::nullopt), done));
            test::runQueuedEvents();
        };
        // The legal board is a screen of its own, walked on its own.
        if (kind == KindId::legalBoard) continue;
        SCOPED_TRACE(name);
        OverlayDialog *before = OverlayDialog::topmost();
        open();
        // A kind added without a dialog (a horoscope) completes at once.
        if (*done) continue;
        if (OverlayDialog *dialog = awaitOverlay(before)) {
            expectEveryStopSeen(&window);
            // The sheets a dialog opens over itself.
            if (kind == KindId::availability) walkOverlayOf(u"addRoomButton"_s);
            close(dialog);
        }
    }
}

// The legal board's four tabs, and its dialogs with a chosen cell, pictogram or colour.
TEST_F(FocusShownTest, EveryStopOfTheLegalBoardShowsItsFocus)
{
    walkPushed(
        "legal board",
        [this] { start(dialogs.open(stack->top(), KindId::legalBoard, std::nullopt)); },
        [this](QWidget *screen) {
            auto *editor = static_cast<LegalBoardEditorScreen *>(screen);
            for (int tab = 0; tab < editor->tabs()->count(); ++tab) {
                SCOPED_TRACE(editor->tabs()->tabText(tab).toStdString());
                editor->tabs()->setCurrentIndex(tab);
                test::runQueuedEvents();
                expectEveryStopSeen(&window);
            }
        });
    const QList<std::pair<QString, QString>> files;
    for (const QString &color : {u"#2C5D8A"_s, u"#D39B16"_s}) {
        walkOverlay("rubric " + color.toStdString(), [this, &files, color] {
            LegalRubric rubric;
            rubric.id = u"r"_s;
            rubric.name = u"Travaux"_s;
            rubric.picto = u"megaphone"_s;
            rubric.color = color;
            LegalRubricDialog::Inputs inputs;
            inputs.rubric = rubric;
            inputs.files = &files;
            (new LegalRubricDialog(&window, std::move(inputs)))->open();
        });
    }
    for (const std::optional<QString> &arrow :
         {std::optional<QString>(u"ne"_s), std::optional<QString>()}) {
        walkOverlay("arrow picker", [this, arrow] {
            (new ArrowPickerDialog(&window, u"Direction de « Guichet 1 »"_s, arrow, std::nullopt))
                ->open();
        });
    }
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
        openHome(HomeScreen::ScreensTab);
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
