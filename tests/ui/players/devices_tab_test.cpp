// The players tab inside the real main window, against fake players on loopback: what each card
// shows, what the checks store, removal while a check runs, adding, the "Guichet" shortcut, and a
// long list whose cards exist only around the view.
#include "app_services.h"
#include "services/players/device_api.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/memory_preferences.h"
#include "support/modal_answer.h"
#include "support/players_checked.h"
#include "support/run_queued_events.h"
#include "ui/home/home_screen.h"
#include "ui/home/vitrel_pannex_app.h"
#include "ui/kit/list_row.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/snack_bar.h"
#include "ui/players/device_detail_screen.h"
#include "ui/players/device_tile.h"
#include "ui/players/devices_tab.h"
#include "ui/players/status_badge.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

namespace vp {
namespace {

using namespace std::chrono_literals;
using test::closedPort;
using test::FakePlayer;
using test::FakeReply;

// The player answers its information request only after `delayMs`.
void answerAfter(FakePlayer &player, int delayMs)
{
    FakeReply slow = FakeReply::json(player.info());
    slow.delayMs = delayMs;
    player.setReply("GET", QStringLiteral("/info"), slow);
}

const QDateTime kNow(QDate(2025, 3, 12), QTime(10, 42, 7, 125));
const QDateTime kLongAgo(QDate(2024, 11, 2), QTime(8, 0));

class DevicesTabTest : public ::testing::Test
{
  protected:
    DevicesTabTest() { makeServices(); }
    ~DevicesTabTest() override { close(); }

    // Checks still running end as cancelled with the window, on the next turns of the event
    // loop; let them finish.
    void close()
    {
        app.reset();
        test::runQueuedEvents();
    }

    // Fresh services: preferences in memory, a fixed clock, no real network.
    void makeServices()
    {
        services = test::fakeServices({.now = kNow});
        preferences = &test::fakePreferences(*services);
    }

    Device player(const QString &id, const QString &name, int port,
                  std::optional<QString> screenType = std::nullopt,
                  std::optional<QDateTime> lastSeenAt = std::nullopt)
    {
        Device device{.id = id,
                      .name = name,
                      .ip = QStringLiteral("127.0.0.1"),
                      .port = port,
                      .lastSeenAt = lastSeenAt};
        device.setScreenTypeWire(screenType);
        return device;
    }

    // Stores the players, then opens the window, whose tab loads them and checks them at once.
    void open(const QList<Device> &devices = {})
    {
        test::awaitTask(services->store.saveDevices(devices));
        app = std::make_unique<VitrelPannexApp>(std::move(services));
        app->show();
        tab = app->findChild<DevicesTab *>(QStringLiteral("devicesTab"));
        ASSERT_NE(tab, nullptr);
    }

    QList<Device> stored() { return test::awaitTask(app->services().store.loadDevices()); }

    std::optional<Device> storedDevice(const QString &id)
    {
        for (const Device &device : stored()) {
            if (device.id == id) return device;
        }
        return std::nullopt;
    }

    DeviceTile *tile(const QString &id) const { return tab->tileOf(id); }

    QString tileText(const QString &id, const char *label) const
    {
        return tile(id)->findChild<QLabel *>(QLatin1String(label))->text();
    }

    bool waitForStatus(const QString &id, DeviceStatus status)
    {
        return QTest::qWaitFor([&] { return tab->statusOf(id) == status; }, 5000);
    }

    // Waits until the tab shows its checks over (test::checksShownOver).
    bool waitForChecks(int timeoutMs)
    {
        return QTest::qWaitFor([&] { return test::checksShownOver(tab); }, timeoutMs);
    }

    QAbstractButton *button(const char *name) const
    {
        return app->findChild<QAbstractButton *>(QLatin1String(name));
    }

    // On the add screen just opened, adds `player` as `name` the manual way, through the
    // confirmation sheet.
    void addManually(const QString &name, FakePlayer &player)
    {
        QWidget *screen = app->screens()->top();
        ASSERT_EQ(screen->objectName(), QStringLiteral("addDeviceScreen"));
        auto *tabs = screen->findChild<QTabBar *>(QStringLiteral("addDeviceTabs"));
        tabs->setCurrentIndex(2);
        screen->findChild<QLineEdit *>(QStringLiteral("manualName"))->setText(name);
        screen->findChild<QLineEdit *>(QStringLiteral("manualIp"))->setText("127.0.0.1");
        screen->findChild<QLineEdit *>(QStringLiteral("manualPort"))
            ->setText(QString::number(player.port()));
        test::whenModalOpens([](QWidget *sheet) {
            auto *save = sheet->findChild<QPushButton *>(QStringLiteral("confirmSave"));
            auto *loading = sheet->findChild<QWidget *>(QStringLiteral("confirmLoading"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !loading->isVisible(); }, 5000));
            save->click();
        });
        screen->findChild<QAbstractButton *>(QStringLiteral("manualContinue"))->click();
    }

    test::MemoryPreferences *preferences = nullptr;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<VitrelPannexApp> app;
    DevicesTab *tab = nullptr;
};

TEST_F(DevicesTabTest, OpensOnTheEmptyScreensTab)
{
    open();
    EXPECT_EQ(app->home()->currentIndex(), HomeScreen::ScreensTab);
    EXPECT_EQ(app->findChild<QStackedWidget *>(QStringLiteral("homeTabs"))->currentWidget(), tab);
    EXPECT_FALSE(tab->isLoading());
    EXPECT_EQ(app->findChild<QLabel *>(QStringLiteral("devicesTitle"))->text(),
              QStringLiteral("Écrans"));
    auto *empty = app->findChild<QLabel *>(QStringLiteral("devicesEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("Aucun écran enregistré.\n"
                                            "Appuyez sur + pour en ajouter un."));
    EXPECT_EQ(button("addDeviceButton")->text(), QStringLiteral("Ajouter un écran"));
    EXPECT_TRUE(tab->findChildren<DeviceTile *>().isEmpty());

    // "Guichet" without any player only says what to do first.
    QSignalSpy requested(tab, &DevicesTab::queueConsoleRequested);
    EXPECT_EQ(button("counterButton")->text(), QStringLiteral("Guichet"));
    button("counterButton")->click();
    auto *snack = app->findChild<SnackBar *>();
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->text(),
              QStringLiteral("Ajoutez d'abord l'écran de la salle d'attente (bouton +)."));
    EXPECT_EQ(snack->duration(), 4000ms);
    EXPECT_EQ(requested.count(), 0);
}

TEST_F(DevicesTabTest, ChecksShowBadgesAndStoreLastSeenTimes)
{
    FakePlayer hall;
    answerAfter(hall, 300);
    FakePlayer bare;
    const int off = closedPort();
    open({player("hall", "Hall d'accueil", hall.port(), "portrait"),
          player("cellar", "Cave", off, "banner_vertical", kLongAgo),
          player("bare", "", bare.port(), "hexagon")});

    // The check has begun for everyone at once.
    EXPECT_EQ(tab->statusOf("hall"), DeviceStatus::checking);
    ASSERT_NE(tile("hall"), nullptr);
    EXPECT_NE(tile("hall")->findChild<QWidget *>(QStringLiteral("statusSpinner")), nullptr);
    EXPECT_EQ(tile("hall")->findChild<QLabel *>(QStringLiteral("statusLabel"))->text(),
              QStringLiteral("Vérification…"));

    ASSERT_TRUE(waitForStatus("hall", DeviceStatus::online));
    ASSERT_TRUE(waitForStatus("cellar", DeviceStatus::offline));
    ASSERT_TRUE(waitForStatus("bare", DeviceStatus::online));

    struct Expected
    {
        const char *id;
        QString name;
        QString subtitle;
        bool schematic;
        QString badge;
        QRgb bar;
        std::optional<QDateTime> lastSeen;
    };
    const Expected cards[] = {
        {"hall", "Hall d'accueil", screenTypeLabel(ScreenType::portrait) + " · 127.0.0.1", true,
         "En ligne", 0xFF1F9D55, kNow},
        {"cellar", "Cave", screenTypeLabel(ScreenType::bannerVertical) + " · 127.0.0.1", true,
         "Hors ligne", 0xFFD64545, kLongAgo},
        {"bare", "Écran sans nom", "127.0.0.1", false, "En ligne", 0xFF1F9D55, kNow},
    };
    for (const Expected &card : cards) {
        SCOPED_TRACE(card.id);
        DeviceTile *shown = tile(card.id);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(tileText(card.id, "deviceTileName"), card.name);
        EXPECT_EQ(tileText(card.id, "deviceTileSubtitle"), card.subtitle);
        EXPECT_EQ(shown->findChild<QWidget *>(QStringLiteral("deviceTileSchematic")) != nullptr,
                  card.schematic);
        EXPECT_EQ(shown->findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), card.badge);
        EXPECT_EQ(DeviceTile::statusBarColor(shown->status()).rgba(), card.bar);
        EXPECT_EQ(storedDevice(card.id)->lastSeenAt, card.lastSeen);
    }
    EXPECT_EQ(tile("hall")->findChild<StatusBadge *>()->toolTip(),
              QStringLiteral("Dernière réponse le 12/03/2025 à 10:42"));
    EXPECT_EQ(tab->devices().first().lastSeenAt, kNow);

    // Going to the other tab and back reads and asks nothing again.
    QSignalSpy loads(tab, &DevicesTab::devicesLoaded);
    const int asked = hall.requestCount();
    button("navProgrammes")->click();
    button("navScreens")->click();
    test::runQueuedEvents();
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(hall.requestCount(), asked);
    EXPECT_EQ(tab->statusOf("hall"), DeviceStatus::online);

    // The refresh asks every player again.
    button("refreshDevicesButton")->click();
    ASSERT_TRUE(waitForChecks(5000));
    EXPECT_EQ(hall.requestCount(), asked + 1);
}

// Players that answer their information in megabytes are read as the others are, at the opening
// and at each refresh: a valid reply shows its player online and stores its time, a broken one
// shows its player offline.
TEST_F(DevicesTabTest, InformationOfMegabytesReadsAsASmallOne)
{
    QByteArray info = R"({"id":"big","journal":[)";
    for (int i = 0; i < 100000; ++i)
        info += R"({"at":)" + QByteArray::number(i) + R"(,"event":"lecture"},)";
    info += R"({}],"width":1920,"faceCount":1})";
    FakePlayer big;
    big.setReply("GET", QStringLiteral("/info"), FakeReply::raw(info));
    FakePlayer broken;
    broken.setReply("GET", QStringLiteral("/info"), FakeReply::raw(info.chopped(1)));
    open({player("big", "Hall", big.port()), player("broken", "Cave", broken.port())});
    for (int check = 0; check < 2; ++check) {
        SCOPED_TRACE(check);
        if (check == 1) button("refreshDevicesButton")->click();
        ASSERT_TRUE(waitForChecks(20000));
        EXPECT_EQ(tab->statusOf("big"), DeviceStatus::online);
        EXPECT_EQ(tab->statusOf("broken"), DeviceStatus::offline);
        EXPECT_EQ(tile("big")->findChild<QLabel *>(QStringLiteral("statusLabel"))->text(),
                  QStringLiteral("En ligne"));
        EXPECT_EQ(storedDevice("big")->lastSeenAt, kNow);
        EXPECT_EQ(storedDevice("broken")->lastSeenAt, std::nullopt);
    }
    EXPECT_EQ(big.requestCount(), 2);
}

// Each check that gets an answer writes while the others are still running; none may undo
// another's time, nor a change made to the stored list in the meantime.
TEST_F(DevicesTabTest, ChecksFinishingTogetherLoseNothing)
{
    FakePlayer first;
    FakePlayer second;
    answerAfter(first, 200);
    answerAfter(second, 200);
    open({player("a", "Accueil", first.port()), player("b", "Bureau", second.port())});
    ASSERT_TRUE(first.waitForRequestCount(1) && second.waitForRequestCount(1));

    // Renamed elsewhere while the checks wait for their answers.
    Device renamed = *storedDevice("b");
    renamed.name = QStringLiteral("Bureau du directeur");
    test::awaitTask(app->services().store.upsertDevice(renamed));

    ASSERT_TRUE(waitForChecks(5000));
    EXPECT_EQ(tab->statusOf("a"), DeviceStatus::online);
    EXPECT_EQ(tab->statusOf("b"), DeviceStatus::online);
    const QList<Device> after = stored();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0].lastSeenAt, kNow);
    EXPECT_EQ(after[1].lastSeenAt, kNow);
    EXPECT_EQ(after[1].name, QStringLiteral("Bureau du directeur"));
}

// A long list's answers come back together: their times are written in a few writes of the
// list, not one whole-list write per player.
TEST_F(DevicesTabTest, AnswersComingTogetherAreStoredTogether)
{
    FakePlayer shared;
    answerAfter(shared, 200);
    QList<Device> devices;
    for (int i = 0; i < 30; ++i)
        devices.append(
            player(QStringLiteral("p%1").arg(i), QStringLiteral("Écran %1").arg(i), shared.port()));
    open(devices);
    const int writesBefore = preferences->writeCount;
    ASSERT_TRUE(waitForChecks(10000));
    for (const Device &device : stored()) {
        EXPECT_EQ(device.lastSeenAt, kNow) << device.id.toStdString();
        EXPECT_EQ(tab->statusOf(device.id), DeviceStatus::online) << device.id.toStdString();
    }
    EXPECT_LE(preferences->writeCount - writesBefore, 15);
}

TEST_F(DevicesTabTest, RemovingAPlayerDuringItsCheckKeepsItRemoved)
{
    FakePlayer slowPlayer;
    answerAfter(slowPlayer, 600);
    FakePlayer other;
    open({player("slow", "Vitrine", slowPlayer.port()), player("other", "Salle", other.port())});
    ASSERT_EQ(tab->statusOf("slow"), DeviceStatus::checking);

    const auto answer = [&](int choice, QString *title, QString *text) {
        test::whenModalOpens([=](QWidget *modal) {
            *title = modal->findChild<QLabel *>(QStringLiteral("alertTitle"))->text();
            *text = modal->findChild<QLabel *>(QStringLiteral("alertText"))->text();
            modal->findChild<QPushButton *>(QStringLiteral("alertChoice%1").arg(choice))->click();
        });
    };
    // "Annuler" keeps it.
    QString title;
    QString text;
    answer(0, &title, &text);
    tile("slow")->findChild<QAbstractButton *>(QStringLiteral("deleteDeviceButton"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !title.isEmpty(); }, 5000));
    EXPECT_EQ(title, QStringLiteral("Supprimer cet écran ?"));
    EXPECT_EQ(text, withNonBreakingSpaces(
                        QStringLiteral("« Vitrine » sera retiré de la liste (le contenu "
                                       "déjà envoyé reste sur l'écran).")));
    test::runQueuedEvents(); // the removal, had it gone on
    EXPECT_EQ(stored().size(), 2);

    // "Supprimer", while its check still waits for the answer.
    title.clear();
    QSignalSpy loads(tab, &DevicesTab::devicesLoaded);
    answer(1, &title, &text);
    tile("slow")->findChild<QAbstractButton *>(QStringLiteral("deleteDeviceButton"))->click();
    ASSERT_TRUE(loads.wait(5000));
    EXPECT_EQ(tab->statusOf("slow"), DeviceStatus::checking);
    EXPECT_EQ(tile("slow"), nullptr);
    ASSERT_EQ(stored().size(), 1);

    // The late answer comes in; a check shows "online" only after its store step.
    ASSERT_TRUE(waitForStatus("slow", DeviceStatus::online));
    const QList<Device> after = stored();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].id, QStringLiteral("other"));
    ASSERT_EQ(tab->devices().size(), 1);
    EXPECT_EQ(tile("slow"), nullptr);
    EXPECT_NE(tile("other"), nullptr);
    EXPECT_EQ(slowPlayer.requests().size(), 1) << "nothing is sent to a removed player";
}

// Cards are made only around the view: a check that ends while its player's card is not made
// shows on the card made when the player is scrolled back into view.
TEST_F(DevicesTabTest, ACheckEndingOutOfViewShowsWhenItsCardComesBack)
{
    FakePlayer last;
    last.setReply("GET", QStringLiteral("/info"), FakeReply::raw("{}", 500));
    const int off = closedPort();
    QList<Device> devices;
    for (int i = 0; i < 80; ++i)
        devices.append(
            player(QStringLiteral("p%1").arg(i), QStringLiteral("Écran %1").arg(i), off));
    devices.append(player("last", "Dernier", last.port(), "portrait"));
    open(devices);
    // Every check shows at once, though a long list sends its requests over a few turns.
    EXPECT_EQ(tab->statusOf("last"), DeviceStatus::checking);
    ASSERT_NE(tile("p0"), nullptr);
    EXPECT_EQ(tile("p0")->height(), tile("p0")->sizeHint().height());
    EXPECT_EQ(tile("last"), nullptr);
    ASSERT_TRUE(waitForChecks(10000));
    ASSERT_EQ(tab->statusOf("last"), DeviceStatus::offline);

    const auto badgeOf = [this](const char *id) {
        return tile(id)->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
    };
    QScrollBar *bar =
        app->findChild<QScrollArea *>(QStringLiteral("deviceList"))->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 5000));
    bar->setValue(bar->maximum());
    ASSERT_NE(tile("last"), nullptr);
    EXPECT_EQ(badgeOf("last"), QStringLiteral("Hors ligne"));
    EXPECT_EQ(tile("p0"), nullptr);

    // Scrolled away, the player answers the next check.
    bar->setValue(0);
    ASSERT_EQ(tile("last"), nullptr);
    last.setReply("GET", QStringLiteral("/info"), FakeReply::json(last.info()));
    button("refreshDevicesButton")->click();
    ASSERT_TRUE(waitForChecks(10000));
    ASSERT_EQ(tab->statusOf("last"), DeviceStatus::online);
    EXPECT_EQ(tab->devices().last().lastSeenAt, kNow);

    bar->setValue(bar->maximum());
    DeviceTile *shown = tile("last");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(tileText("last", "deviceTileName"), QStringLiteral("Dernier"));
    EXPECT_EQ(badgeOf("last"), QStringLiteral("En ligne"));
    EXPECT_EQ(shown->status(), DeviceStatus::online);
    EXPECT_EQ(shown->findChild<StatusBadge *>()->toolTip(),
              QStringLiteral("Dernière réponse le 12/03/2025 à 10:42"));
    EXPECT_EQ(shown->height(), shown->sizeHint().height());
    EXPECT_EQ(badgeOf("p79"), QStringLiteral("Hors ligne"));

    // A card made late opens its player like any other.
    emit shown->tapped();
    DeviceDetailScreen *detail = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (detail = app->findChild<DeviceDetailScreen *>()) != nullptr; }, 5000));
    EXPECT_EQ(detail->device().id, QStringLiteral("last"));
}

TEST_F(DevicesTabTest, AddedPlayerIsStoredListedAndChecked)
{
    FakePlayer added;
    added.setInfo({{"id", "p-new"}, {"width", 1920}, {"height", 1080}});
    open();
    QSignalSpy loads(tab, &DevicesTab::devicesLoaded);

    // Leaving the screen adds nothing.
    button("addDeviceButton")->click();
    ASSERT_EQ(app->screens()->top()->objectName(), QStringLiteral("addDeviceScreen"));
    app->screens()->top()->findChild<QAbstractButton *>(QStringLiteral("appBarBack"))->click();
    EXPECT_EQ(app->screens()->top(), app->home());
    test::runQueuedEvents();
    EXPECT_EQ(loads.count(), 0);

    button("addDeviceButton")->click();
    addManually(QStringLiteral("Entrée"), added);
    ASSERT_TRUE(loads.count() > 0 || loads.wait(10000));

    EXPECT_EQ(app->screens()->top(), app->home());
    const QList<Device> after = stored();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].name, QStringLiteral("Entrée"));
    ASSERT_NE(tile(after[0].id), nullptr);
    auto *snack = app->findChild<SnackBar *>();
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->text(), QStringLiteral("Écran « Entrée » enregistré."));
    ASSERT_TRUE(waitForStatus(after[0].id, DeviceStatus::online));
    EXPECT_EQ(storedDevice(after[0].id)->lastSeenAt, kNow);
}

// Added from the keyboard, a player leaves the focus on "Ajouter un écran", not on the first
// control of the tab ("Guichet"), which the next Space would press.
TEST_F(DevicesTabTest, AddingAPlayerGivesTheFocusBackToTheAddButton)
{
    FakePlayer added;
    added.setInfo({{"id", "p-new"}, {"width", 1920}, {"height", 1080}});
    open();
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    QSignalSpy loads(tab, &DevicesTab::devicesLoaded);
    button("addDeviceButton")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    addManually(QStringLiteral("Entrée"), added);
    ASSERT_TRUE(loads.count() > 0 || loads.wait(10000));
    test::runQueuedEvents();
    EXPECT_EQ(app->screens()->top(), app->home());
    EXPECT_EQ(QApplication::focusWidget(), button("addDeviceButton"));
}

struct CounterCase
{
    const char *name;
    QStringList names; // one player per name, ids "p0", "p1"...
    std::optional<QString> remembered;
    bool preferencesFail;
    // Row of the chooser to tap; -1 dismisses it; none when no chooser is expected.
    std::optional<int> pick;
    std::optional<QString> expected;
};

TEST_F(DevicesTabTest, CounterShortcutFindsTheWaitingRoomPlayer)
{
    const CounterCase cases[] = {
        {"one player", {"Salle"}, std::nullopt, false, std::nullopt, "p0"},
        {"remembered among several", {"A", "B", "C"}, "p1", false, std::nullopt, "p1"},
        {"remembered one removed", {"Accueil", ""}, "gone", false, 1, "p1"},
        {"several, nothing remembered", {"A", "B"}, std::nullopt, false, 0, "p0"},
        {"chooser dismissed", {"A", "B"}, std::nullopt, false, -1, std::nullopt},
        {"unreadable preferences", {"Salle"}, "p0", true, std::nullopt, "p0"},
    };
    const int off = closedPort();
    for (const CounterCase &c : cases) {
        SCOPED_TRACE(c.name);
        makeServices();
        QList<Device> devices;
        for (qsizetype i = 0; i < c.names.size(); ++i) {
            devices.append(player(QStringLiteral("p%1").arg(i), c.names[i], off));
        }
        if (c.remembered) preferences->setString(LocalStore::lastQueueDeviceKey, *c.remembered);
        open(devices);
        if (c.preferencesFail) preferences->failure = QStringLiteral("Base verrouillée.");

        QStringList requested;
        QObject::connect(tab, &DevicesTab::queueConsoleRequested, tab,
                         [&](const Device &device) { requested.append(device.id); });
        bool sheetShown = false;
        QStringList rows;
        QPointer<QTimer> pending = test::whenModalOpens([&](QWidget *modal) {
            sheetShown = modal->objectName() == QStringLiteral("queueDeviceSheet");
            EXPECT_EQ(modal->findChild<QLabel *>(QStringLiteral("queueDeviceHint"))->text(),
                      withNonBreakingSpaces(QStringLiteral(
                          "Celui qui affiche les numéros appelés (élément « File d'attente »).")));
            for (qsizetype i = 0; i < c.names.size(); ++i) {
                rows.append(modal->findChild<ListRow *>(QStringLiteral("queueDeviceRow%1").arg(i))
                                ->title());
            }
            if (c.pick && *c.pick >= 0) {
                modal->findChild<ListRow *>(QStringLiteral("queueDeviceRow%1").arg(*c.pick))
                    ->click();
            } else {
                qobject_cast<OverlayDialog *>(modal)->reject();
            }
        });
        button("counterButton")->click();
        if (c.pick) {
            EXPECT_TRUE(test::waitUntilAnswered(pending)) << c.name;
        }
        delete pending.data();

        EXPECT_EQ(sheetShown, c.pick.has_value());
        if (sheetShown) {
            EXPECT_EQ(rows, c.names) << "names as stored, even empty";
        }
        EXPECT_EQ(requested, c.expected ? QStringList{*c.expected} : QStringList{});
        preferences->failure.reset();
        close();
    }
}

TEST_F(DevicesTabTest, ACardOpensItsPlayerAndTheListIsReadAgainOnClosing)
{
    FakePlayer hall;
    open({player("hall", "Hall d'accueil", hall.port())});
    ASSERT_TRUE(waitForStatus("hall", DeviceStatus::online));
    emit tile("hall")->tapped();
    DeviceDetailScreen *detail = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (detail = app->findChild<DeviceDetailScreen *>()) != nullptr; }, 5000));
    EXPECT_EQ(detail->device().id, QStringLiteral("hall"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->status() == DeviceStatus::online; }, 5000));

    // A rename stored by the page shows on the card once the page is closed.
    Device renamed = *storedDevice("hall");
    renamed.name = QStringLiteral("Entrée");
    test::awaitTask(app->services().store.upsertDevice(renamed));
    QSignalSpy loaded(tab, &DevicesTab::devicesLoaded);
    ScreenStack::of(detail)->pop(detail);
    ASSERT_TRUE(QTest::qWaitFor([&loaded] { return !loaded.isEmpty(); }, 5000));
    EXPECT_EQ(tileText("hall", "deviceTileName"), QStringLiteral("Entrée"));
}

// Opened from the keyboard, a player's page gives the focus back to that player's card when it
// closes, though the list is read again.
TEST_F(DevicesTabTest, LeavingAPlayerGivesTheFocusBackToItsCard)
{
    const int off = closedPort();
    open({player("p0", "Hall", off), player("p1", "Salle B", off), player("p2", "Cafétéria", off)});
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    ASSERT_TRUE(waitForStatus("p2", DeviceStatus::offline));
    QPointer<DeviceTile> card = tile("p1");
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Return);
    DeviceDetailScreen *detail = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (detail = app->findChild<DeviceDetailScreen *>()) != nullptr; }, 5000));
    ASSERT_EQ(detail->device().id, QStringLiteral("p1"));

    QSignalSpy loaded(tab, &DevicesTab::devicesLoaded);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&loaded] { return !loaded.isEmpty(); }, 5000));
    test::runQueuedEvents();
    EXPECT_EQ(app->screens()->top(), app->home());
    // The list was read again, and the card kept, the focus with it.
    EXPECT_EQ(tile("p1"), card.data());
    ASSERT_NE(tile("p1"), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), tile("p1"));
}

} // namespace
} // namespace vp
