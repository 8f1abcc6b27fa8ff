// The player detail screen driven as a user would against the in-memory store and a fake player
// on loopback: the information card, the screen type, the refresh and what it stores, the
// commands, the orientation, renaming and sending the last programme again.
#include "app_services.h"
#include "models/players/device_detail_facts.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/fake_player.h"
#include "support/held_preferences.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/player_screen_test.h"
#include "support/recording_dialogs.h"
#include "support/run_queued_events.h"
#include "support/sent_manifests.h"
#include "support/stored_programmes.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/players/device_detail_screen.h"
#include "ui/players/status_badge.h"
#include "ui/sending/screen_type_schematic.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace vp {
namespace {

using test::FakeReply;

// deviceInfoRows always keeps Programme actuel, Version and Résolution, with "—" when empty, and
// adds the others only when set. An ISO version such as 2024-05-15T09:30:00 is shown as 15/05/2024
// 09:30.
TEST(DeviceDetailFactsTest, InfoRowsFollowTheirShowRules)
{
    DeviceInfo bare;
    bare.width = 1920;
    bare.height = 1080;
    DeviceInfo full = bare;
    full.shortId = QStringLiteral("AB12");
    full.currentPlaylistName = QStringLiteral("Vitrine");
    full.currentPlaylistVersion = QStringLiteral("2024-05-15T09:30:00");
    full.batteryPercent = 87;
    full.appVersion = QStringLiteral("2.3.1");
    // No vitrelBoard flag is set here, yet the expected row adds "(Vitrel)" to this board.
    full.board = QStringLiteral("RK3566");

    const QList<DeviceInfoRow> bareRows = {
        {QStringLiteral("Programme actuel"), QStringLiteral("—")},
        {QStringLiteral("Version"), QStringLiteral("—")},
        {QStringLiteral("Résolution"), QStringLiteral("1920 × 1080")},
    };
    EXPECT_EQ(deviceInfoRows(bare), bareRows);
    const QList<DeviceInfoRow> fullRows = {
        {QStringLiteral("Identifiant"), QStringLiteral("AB12")},
        {QStringLiteral("Programme actuel"), QStringLiteral("Vitrine")},
        {QStringLiteral("Version"), QStringLiteral("15/05/2024 09:30")},
        {QStringLiteral("Résolution"), QStringLiteral("1920 × 1080")},
        {QStringLiteral("Batterie"), QStringLiteral("87%")},
        {QStringLiteral("Version Player"), QStringLiteral("2.3.1")},
        {QStringLiteral("Carte"), QStringLiteral("RK3566 (Vitrel)")},
    };
    EXPECT_EQ(deviceInfoRows(full), fullRows);

    // shown is the expected Carte row, or nullopt when no Carte row should appear.
    struct BoardCase
    {
        std::optional<QString> board;
        std::optional<bool> vitrel;
        std::optional<QString> shown;
    };
    // With the flag unset, a non-RK3566 board stays plain. false keeps RK3566 plain and true adds
    // the mark. An empty or absent board gives no row.
    const QList<BoardCase> boards = {
        {QStringLiteral("PC x"), std::nullopt, QStringLiteral("PC x")},
        {QStringLiteral("RK3566"), false, QStringLiteral("RK3566")},
        {QStringLiteral("RK3566"), true, QStringLiteral("RK3566 (Vitrel)")},
        {QString(), std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const BoardCase &c : boards) {
        DeviceInfo info = bare;
        info.board = c.board;
        info.vitrelBoard = c.vitrel;
        const QList<DeviceInfoRow> rows = deviceInfoRows(info);
        SCOPED_TRACE(c.board.value_or(QStringLiteral("<none>")).toStdString());
        if (c.shown) {
            // With only a size set, Carte is the last row when present.
            EXPECT_EQ(rows.last(), (DeviceInfoRow{QStringLiteral("Carte"), *c.shown}));
        } else {
            EXPECT_NE(rows.last().label, QStringLiteral("Carte"));
        }
    }

    // Text that is not a date passes through unchanged; no version shows as "—".
    EXPECT_EQ(formatPlaylistVersion(QStringLiteral("v12-build")), QStringLiteral("v12-build"));
    EXPECT_EQ(formatPlaylistVersion(std::nullopt), QStringLiteral("—"));
}

// detectedScreenType looks only at the answer's size and faces. currentScreenType takes the stored
// word first, then the reported one, then the detected type, and treats an unknown stored word as
// none.
TEST(DeviceDetailFactsTest, CurrentAndDetectedTypes)
{
    struct Case
    {
        const char *what;
        std::optional<QString> stored;
        std::optional<QString> reported;
        int width, height, faces;
        std::optional<ScreenType> detected;
        std::optional<ScreenType> current;
    };
    // No size (0 × 1080) still detects landscape; a reported round changes the current type but
    // not the detected one.
    const QList<Case> cases = {
        {"1920 × 1080", {}, {}, 1920, 1080, 1, ScreenType::landscape, ScreenType::landscape},
        {"1080 × 3840",
         {},
         {},
         1080,
         3840,
         1,
         ScreenType::bannerVertical,
         ScreenType::bannerVertical},
        {"1280 × 1280", {}, {}, 1280, 1280, 1, ScreenType::round, ScreenType::round},
        {"two faces", {}, {}, 1920, 1080, 2, ScreenType::doubleFace, ScreenType::doubleFace},
        {"no size", {}, {}, 0, 1080, 1, ScreenType::landscape, ScreenType::landscape},
        {"reported",
         {},
         QStringLiteral("round"),
         1920,
         1080,
         1,
         ScreenType::landscape,
         ScreenType::round},
        {"stored", QStringLiteral("portrait"), QStringLiteral("round"), 1920, 1080, 1,
         ScreenType::landscape, ScreenType::portrait},
        {"unknown stored",
         QStringLiteral("hexagon"),
         {},
         1920,
         1080,
         1,
         ScreenType::landscape,
         ScreenType::landscape},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DeviceInfo info;
        info.width = c.width;
        info.height = c.height;
        info.faceCount = c.faces;
        info.screenType = c.reported;
        Device device;
        // Stores the word as a string, so an unknown word such as hexagon can be tested.
        device.setScreenTypeWire(c.stored);
        EXPECT_EQ(detectedScreenType(info), c.detected);
        EXPECT_EQ(currentScreenType(device, info), c.current);
    }
    // Without an answer, only the stored type is known; with neither, there is no current type.
    Device stored;
    stored.screenType = ScreenType::round;
    EXPECT_EQ(currentScreenType(stored, std::nullopt), ScreenType::round);
    EXPECT_EQ(currentScreenType(Device{}, std::nullopt), std::nullopt);
    EXPECT_EQ(detectedScreenType(std::nullopt), std::nullopt);
}

class DeviceDetailScreenTest : public test::PlayerScreenTest
{
  protected:
    // Writes the fixture's device to the store first so the screen and stored() start from the
    // same record, then pushes the screen and waits for its first refresh.
    DeviceDetailScreen *open()
    {
        test::awaitTask(services->store.upsertDevice(device));
        auto *screen = new DeviceDetailScreen(*services, dialogs, device);
        // A short settle delay keeps the wait after an orientation switch brief; the screen-type
        // test relies on it.
        screen->setSettleDelay(std::chrono::milliseconds(20));
        // pushed is what button() searches, so it must point at the newest screen.
        pushed = screen;
        stack->push(screen);
        waitIdle(screen);
        return screen;
    }

    // Idle means no refresh running and no busy action; draining queued events afterwards lets the
    // last reply reach the widgets.
    static void waitIdle(DeviceDetailScreen *screen)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [screen] { return screen->refreshesRunning() == 0 && !screen->isBusy(); }, 10000));
        test::runQueuedEvents();
    }

    // Reads the whole store and picks this device; returns a default Device when it is not stored.
    Device stored() const
    {
        for (const Device &d : test::awaitTask(services->store.loadDevices())) {
            if (d.id == device.id) return d;
        }
        return {};
    }

    // Bodies of every /command request in the order received, whatever the action.
    QList<Json> commands() const
    {
        QList<Json> bodies;
        for (const test::FakeRequest &r : player.requests()) {
            if (r.path == QLatin1String("/command") && r.json) bodies << *r.json;
        }
        return bodies;
    }

    // Whether the player was asked for its information after the last command it received.
    bool askedAfterLastCommand() const
    {
        // Walked in order: a /command clears the flag and an /info sets it. For info, command,
        // info the result is true; for info, command it is false.
        bool asked = false;
        for (const test::FakeRequest &r : player.requests()) {
            if (r.path == QLatin1String("/command"))
                asked = false;
            else if (r.path == QLatin1String("/info"))
                asked = true;
        }
        return asked;
    }

    static QStringList infoTexts(DeviceDetailScreen *screen)
    {
        QStringList texts;
        // Values of the information card in the order findChildren returns them.
        for (QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("infoValue")))
            texts << label->text();
        return texts;
    }

    QPushButton *button(const char *name) const
    {
        // Searches the latest pushed screen; null when that screen has no such button, which the
        // queue test checks.
        return pushed->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    // A programme recorded as last sent to this device; a higher day gives a later updatedAt.
    SavedPlaylist programme(const QString &id, const QString &name, int day)
    {
        SavedPlaylist p;
        p.localId = id;
        p.name = name;
        p.lastSentToDeviceId = device.id;
        p.updatedAt = PreciseDateTime(QDateTime(QDate(2025, 1, day), QTime(8, 0)));
        return p;
    }
};

// With no shortId the card starts at Programme actuel. The version v7 is not a date, so it is
// shown as is, and a PC board gets no mark. The refresh stores lastSeenAt and the reported type.
TEST_F(DeviceDetailScreenTest, ShowsTheInformationAndStoresWhatTheRefreshLearnt)
{
    Json info = player.info();
    info.erase("shortId");
    info["batteryPercent"] = 55;
    info["board"] = "PC bureau";
    info["currentPlaylistVersion"] = "v7";
    player.setInfo(info);
    DeviceDetailScreen *screen = open();

    EXPECT_EQ(screen->status(), DeviceStatus::online);
    EXPECT_EQ(
        infoTexts(screen),
        (QStringList{QStringLiteral("—"), QStringLiteral("v7"), QStringLiteral("1920 × 1080"),
                     QStringLiteral("55%"), QStringLiteral("1.0.0"), QStringLiteral("PC bureau")}));
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("detailAddress"))->text(),
              device.ip + QStringLiteral(":") + QString::number(device.port));
    const Device record = stored();
    EXPECT_TRUE(record.lastSeenAt.has_value());
    // The type the player reports is kept when none was stored.
    EXPECT_EQ(record.screenTypeWire(), QStringLiteral("landscape"));
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("detailScreenTypeTitle"))->text(),
              QStringLiteral("Type d'écran : Paysage"));
}

// A closed port gives offline status and shows the error in the card, with the badge matching. The
// type title asks for a choice, and the action buttons stay enabled.
TEST_F(DeviceDetailScreenTest, AnUnreachablePlayerIsOfflineWithItsMessageAndButtonsStayUsable)
{
    device.port = test::closedPort();
    DeviceDetailScreen *screen = open();
    EXPECT_EQ(screen->status(), DeviceStatus::offline);
    EXPECT_FALSE(screen->errorText().isEmpty());
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("detailInfoText"))->text(),
              screen->errorText());
    EXPECT_EQ(screen->findChild<StatusBadge *>(QStringLiteral("detailStatus"))->status(),
              DeviceStatus::offline);
    for (const char *name : {"commandPlay", "orientationAuto", "detailResend", "detailDoor"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("detailScreenTypeTitle"))->text(),
              QStringLiteral("Type d'écran : à choisir"));
}

// The stored type is a pending portrait. It is sent when the player reports none, stays pending
// when the send fails, and is not sent when the player has its own; the stored portrait remains in
// every case.
TEST_F(DeviceDetailScreenTest, PendingTypeIsPushedOnlyWhenThePlayerHasNone)
{
    struct Case
    {
        const char *what;
        std::optional<std::string> reported;
        bool fails;
        bool sent;
        bool pendingAfter;
    };
    const QList<Case> cases = {
        {"pushed", std::nullopt, false, true, false},
        {"kept on failure", std::nullopt, true, true, true},
        {"player has its own", std::string("round"), false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fake player lives across cases, so its log and overrides are reset for each.
        player.clearRequests();
        player.clearReplies();
        Json info = player.info();
        if (c.reported)
            info["screenType"] = *c.reported;
        else
            info.erase("screenType");
        player.setInfo(info);
        if (c.fails)
            player.setReply("POST", QStringLiteral("/command"),
                            FakeReply::json({{"message", "Refusé."}}, 500));
        device.screenType = ScreenType::portrait;
        device.screenTypePending = true;
        DeviceDetailScreen *screen = open();
        EXPECT_EQ(screen->status(), DeviceStatus::online);
        EXPECT_EQ(commands().size(), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(commands().first().value("screenType", ""), "portrait");
        }
        EXPECT_EQ(stored().screenTypePending, c.pendingAfter);
        EXPECT_EQ(stored().screenTypeWire(), QStringLiteral("portrait"));
        // The screen is removed before the next case opens a new one.
        delete pushed.data();
        test::runQueuedEvents();
    }
}

// Clear asks first, and a dismissal sends nothing. Restart sends reboot_app once confirmed. A
// failing Play disables the other commands while it runs, but not Resend, and shows the player's
// message.
TEST_F(DeviceDetailScreenTest, CommandsAskWhenTheyMustAndADismissalSendsNothing)
{
    open();
    test::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(test::readAlert(qobject_cast<OverlayDialog *>(dialog)).text,
                  QStringLiteral("Vider le programme actuel de l'écran (écran noir) ? Cette "
                                 "action est distincte d'un nouvel envoi."));
        // A click beside the dialog counts as no.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
    });
    // The hook set just above answers this dialog.
    button("commandClear")->click();
    ASSERT_TRUE(test::waitForNoDialog());
    EXPECT_TRUE(commands().isEmpty());

    test::whenModalOpens(
        [](QWidget *dialog) { test::pressButton(dialog, QStringLiteral("Confirmer")); });
    button("commandRestart")->click();
    ASSERT_TRUE(test::waitForNoDialog());
    // The command is sent after the dialog closes, so wait for it before counting.
    waitIdle(static_cast<DeviceDetailScreen *>(pushed.data()));
    ASSERT_EQ(commands().size(), 1);
    EXPECT_EQ(commands().first().value("action", ""), "reboot_app");
    EXPECT_EQ(lastSnack(), QStringLiteral("Commande envoyée."));

    player.setReply("POST", QStringLiteral("/command"),
                    FakeReply::json({{"message", "Lecteur occupé."}}, 500));
    button("commandPlay")->click();
    // While Play runs, the other command buttons are off; Resend stays separate.
    EXPECT_FALSE(button("commandPause")->isEnabled());
    EXPECT_TRUE(button("detailResend")->isEnabled());
    waitIdle(static_cast<DeviceDetailScreen *>(pushed.data()));
    // The snack carries the message from the 500 reply body.
    EXPECT_TRUE(lastSnack().contains(QStringLiteral("Lecteur occupé.")));
    EXPECT_TRUE(button("commandPause")->isEnabled());
}

// Auto is selected first. Pressing Portrait sends the orientation and shows the restart notice;
// afterwards the screen's info and buttons show portrait.
TEST_F(DeviceDetailScreenTest, OrientationIsSentThenThePlayerAskedAgain)
{
    DeviceDetailScreen *screen = open();
    EXPECT_TRUE(button("orientationAuto")->property("selected").toBool());
    button("orientationPortrait")->click();
    waitIdle(screen);
    ASSERT_EQ(commands().size(), 1);
    EXPECT_EQ(commands().first().value("orientation", ""), "portrait");
    EXPECT_EQ(lastSnack(),
              QStringLiteral("Orientation appliquée — l'écran redémarre brièvement (1-2 s)."));
    EXPECT_EQ(screen->info()->orientationMode, QStringLiteral("portrait"));
    EXPECT_TRUE(button("orientationPortrait")->property("selected").toBool());
}

// The rename dialog is answered by a hook; the trimmed name is shown and stored, and a name of
// only spaces changes nothing.
TEST_F(DeviceDetailScreenTest, RenameKeepsATrimmedNameAndIgnoresABlankOne)
{
    DeviceDetailScreen *screen = open();
    auto rename = [&](const QString &text) {
        test::whenModalOpens([text](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("renameField"))->setText(text);
            test::pressButton(dialog, QStringLiteral("Enregistrer"));
        });
        // Runs renameDevice on the screen; the hook set just before answers the dialog it opens.
        QMetaObject::invokeMethod(screen, [screen] { screen->renameDevice(); });
        ASSERT_TRUE(test::waitForNoDialog());
        test::runQueuedEvents();
    };
    rename(QStringLiteral("  Vitrine Nord  "));
    EXPECT_EQ(screen->device().name, QStringLiteral("Vitrine Nord"));
    EXPECT_EQ(stored().name, QStringLiteral("Vitrine Nord"));
    rename(QStringLiteral("   "));
    EXPECT_EQ(stored().name, QStringLiteral("Vitrine Nord"));
}

// With no programme recorded as sent to this device, Resend only shows a snack and uploads
// nothing.
TEST_F(DeviceDetailScreenTest, ResendWithNothingSentBeforeOnlySaysSo)
{
    open();
    button("detailResend")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !lastSnack().isEmpty(); }, 5000));
    EXPECT_EQ(lastSnack(), QStringLiteral("Aucun programme n'a encore été envoyé à cet écran "
                                          "depuis cette appli."));
    EXPECT_TRUE(uploads().isEmpty());
}

// Both programmes were sent to this device. The one with the later updatedAt (day 9) is sent, and
// only it gets a lastSentVersion.
TEST_F(DeviceDetailScreenTest, ResendSendsTheLatestProgrammeAndRecordsIt)
{
    test::awaitTask(services->store.upsertPlaylist(
        programme(QStringLiteral("a"), QStringLiteral("Ancien"), 2)));
    test::awaitTask(services->store.upsertPlaylist(
        programme(QStringLiteral("b"), QStringLiteral("Récent"), 9)));
    DeviceDetailScreen *screen = open();
    pressSend(QStringLiteral("detailResend"), true);
    waitIdle(screen);
    ASSERT_EQ(uploads().size(), 1);
    EXPECT_EQ(test::manifestOf(uploads().first()).value("name", ""), "Récent");
    EXPECT_EQ(lastSnack(), QStringLiteral("Programme envoyé à l'écran."));
    for (const SavedPlaylist &p : test::awaitTask(test::storedProgrammes(services->store))) {
        EXPECT_EQ(p.lastSentVersion.has_value(), p.localId == QLatin1String("b"))
            << p.localId.toStdString();
    }
}

// The store of a large site takes a while to read: the button says so meanwhile, through a
// refresh of the page too, and takes no second press; then it is as it was, one send made.
TEST_F(DeviceDetailScreenTest, ResendShowsTheReadOnItsButtonUntilItEnds)
{
    // HeldReads pauses store reads until released; the services are rebuilt on preferences that
    // use it, before anything is stored.
    auto reads = std::make_shared<test::HeldReads>();
    test::FakeServicesOptions options;
    options.makePreferences = test::heldPreferencesOn(reads);
    services = test::fakeServices(options);
    // Releases the held reads on every exit, including a failed ASSERT, so no read stays blocked
    // after the test.
    const auto release = qScopeGuard([reads] { reads->release(); });
    test::awaitTask(
        services->store.upsertPlaylist(programme(QStringLiteral("a"), QStringLiteral("Menu"), 2)));
    DeviceDetailScreen *screen = open();

    reads->hold();
    button("detailResend")->click();
    // One read held: the resend is waiting on the store.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads->waiting() == 1; }, 5000));
    test::expectShowsReading(button("detailResend"));
    // A refresh during the read must not reset the button's reading state.
    screen->refresh();
    waitIdle(screen);
    {
        SCOPED_TRACE("after a refresh");
        test::expectShowsReading(button("detailResend"));
    }
    // A second press while reading starts no second read.
    button("detailResend")->click();
    test::runQueuedEvents();
    EXPECT_EQ(reads->waiting(), 1);

    // After release the send completes once, and the button returns to its idle text and state.
    reads->release();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return lastSnack() == QStringLiteral("Programme envoyé à l'écran."); }, 10000));
    waitIdle(screen);
    QPushButton *resend = button("detailResend");
    EXPECT_TRUE(resend->isEnabled());
    EXPECT_FALSE(isButtonBusy(resend));
    EXPECT_EQ(resend->text(), QStringLiteral("Renvoyer le dernier programme"));
    EXPECT_EQ(uploads().size(), 1);
}

// The first upload fails with 500 and shows an alert with the player's message. Pressing Réessayer
// after the override is cleared sends again, so two uploads reach the player.
TEST_F(DeviceDetailScreenTest, ResendFailedThenRetried)
{
    test::awaitTask(
        services->store.upsertPlaylist(programme(QStringLiteral("a"), QStringLiteral("Menu"), 2)));
    DeviceDetailScreen *screen = open();
    player.setReply("POST", QStringLiteral("/playlist"),
                    FakeReply::json({{"message", "Disque plein."}}, 500));
    button("detailResend")->click();
    OverlayDialog *failure = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&failure] {
            failure = OverlayDialog::topmost();
            return failure && test::readAlert(failure).title == QStringLiteral("Échec de l'envoi");
        },
        10000));
    EXPECT_TRUE(test::readAlert(failure).text.contains(QStringLiteral("Disque plein.")));
    player.clearReply("POST", QStringLiteral("/playlist"));
    test::pressButton(failure, QStringLiteral("Réessayer"));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return lastSnack() == QStringLiteral("Programme envoyé à l'écran."); }, 10000));
    waitIdle(screen);
    EXPECT_EQ(uploads().size(), 2);
}

// The upload fails after a 100 ms delay, and the screen is popped once the upload reaches the
// player. The screen must then still be alive, show no alert and have its send flag cleared.
TEST_F(DeviceDetailScreenTest, AScreenClosedWhileItsSendRunsOpensNoAlert)
{
    test::awaitTask(
        services->store.upsertPlaylist(programme(QStringLiteral("a"), QStringLiteral("Menu"), 2)));
    QPointer<DeviceDetailScreen> screen = open();
    FakeReply full = FakeReply::json({{"message", "Disque plein."}}, 500);
    full.delayMs = 100;
    player.setReply("POST", QStringLiteral("/playlist"), full);
    button("detailResend")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !uploads().isEmpty(); }, 10000));
    stack->pop();

    // The closed screen is deleted on a later turn of the event loop: the failure arrives before
    // that turn, while the screen is hidden but still alive.
    const auto failureShown = [] {
        OverlayDialog *top = OverlayDialog::topmost();
        return top && test::readAlert(top).title == QStringLiteral("Échec de l'envoi");
    };
    QDeadlineTimer limit(10000);
    // Runs events until the send ends, an alert shows or 10 s pass; stopping on an alert means a
    // failure alert would be caught.
    while (screen && screen->property("vpSendToPlayerRunning").toBool() && !failureShown() &&
           !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // The screen must still exist, so the failure reached a live but hidden screen.
    ASSERT_TRUE(screen);
    EXPECT_FALSE(failureShown());
    EXPECT_FALSE(screen->property("vpSendToPlayerRunning").toBool());
}

// A pull-to-refresh whose reply takes 400 ms is overtaken by an F5 refresh answered at once. The
// older answer ends last, but the newer one stays shown.
TEST_F(DeviceDetailScreenTest, AnOlderRefreshEndingLastDoesNotReplaceNewerInformation)
{
    DeviceDetailScreen *screen = open();
    Json slow = player.info();
    slow["currentPlaylistName"] = "Ancien";
    FakeReply late = FakeReply::json(slow);
    late.delayMs = 400;
    player.setReply("GET", QStringLiteral("/info"), late);
    QMetaObject::invokeMethod(screen, [screen] { screen->pullToRefresh(); });
    // Two /info requests: the one from open and the pull.
    ASSERT_TRUE(player.waitForRequestCount(2));
    EXPECT_TRUE(
        screen->findChild<QProgressBar *>(QStringLiteral("detailPullIndicator"))->isVisible());
    Json fresh = player.info();
    fresh["currentPlaylistName"] = "Nouveau";
    // Requests from now on get Nouveau, which the F5 refresh receives.
    player.setReply("GET", QStringLiteral("/info"), FakeReply::json(fresh));
    QTest::keyClick(screen, Qt::Key_F5);
    waitIdle(screen);
    EXPECT_EQ(screen->info()->currentPlaylistName, QStringLiteral("Nouveau"));

    // Dragging the list past its top asks again, as F5 does.
    const int asked = player.requestCount();
    // An upward overshoot of 100 pixels at the top counts as a pull.
    QScrollEvent pulled(QPointF(0, 0), QPointF(0, -100), QScrollEvent::ScrollUpdated);
    QCoreApplication::sendEvent(screen->findChild<QScrollArea *>()->viewport(), &pulled);
    EXPECT_TRUE(
        screen->findChild<QProgressBar *>(QStringLiteral("detailPullIndicator"))->isVisible());
    waitIdle(screen);
    // Exactly one more request: the pull starts a single refresh.
    EXPECT_EQ(player.requestCount(), asked + 1);
    EXPECT_FALSE(
        screen->findChild<QProgressBar *>(QStringLiteral("detailPullIndicator"))->isVisible());
}

// With two faces the face dialog appears; picking both faces uploads face A, then face B, followed
// by one success snack.
TEST_F(DeviceDetailScreenTest, ResendToBothFacesUploadsFaceAThenFaceB)
{
    setFaceCount(2);
    test::awaitTask(
        services->store.upsertPlaylist(programme(QStringLiteral("a"), QStringLiteral("Menu"), 2)));
    DeviceDetailScreen *screen = open();
    test::whenDialogNamed(QStringLiteral("faceDialog"), [](OverlayDialog *dialog) {
        QWidget *row = dialog->findChild<QWidget *>(QStringLiteral("faceOptionAB"));
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton);
    });
    pressSend(QStringLiteral("detailResend"), true);
    waitIdle(screen);
    ASSERT_EQ(uploads().size(), 2);
    EXPECT_EQ(uploads().at(0).query, QStringLiteral("face=A"));
    EXPECT_EQ(uploads().at(1).query, QStringLiteral("face=B"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Programme envoyé à l'écran."));
}

// A 16 MiB image read at 1 MiB/s makes the upload last about 16 s, long enough to press Annuler
// midway. After cancelling, no alert or success snack appears and the programme is not marked as
// sent.
TEST_F(DeviceDetailScreenTest, ResendCancelledInTheMiddleSaysNothingAndRecordsNothing)
{
    SavedPlaylist big = programme(QStringLiteral("a"), QStringLiteral("Vidéo"), 2);
    const QString path = services->documents->path() + QStringLiteral("/big.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(16 * 1024 * 1024, 'x'));
    file.close();
    big.items << PlaylistItem::image({.id = QStringLiteral("big"), .localFilePath = path});
    test::awaitTask(services->store.upsertPlaylist(big));
    DeviceDetailScreen *screen = open();
    FakeReply slowReader;
    slowReader.readBytesPerSecond = 1024 * 1024;
    player.setReply("POST", QStringLiteral("/playlist"), slowReader);
    // "Annuler" once the upload is under way: the player has the request and reads its body.
    test::whenDialogNamed(QStringLiteral("progressDialog"), [this](OverlayDialog *dialog) {
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("progressCancel"));
        ASSERT_NE(cancel, nullptr);
        // True once the player has received body bytes of the last upload.
        const auto uploading = [this] {
            return !uploads().isEmpty() && uploads().last().bodyBytesReceived > 0;
        };
        // The timer is a child of the cancel button, so it goes away with the dialog.
        auto *watch = new QTimer(cancel);
        watch->setInterval(5);
        QObject::connect(watch, &QTimer::timeout, cancel, [watch, cancel, uploading] {
            if (!uploading()) return;
            watch->stop();
            cancel->click();
        });
        watch->start();
    });
    pressSend(QStringLiteral("detailResend"), true);
    // pressSend has returned after the cancel, with no dialog left open.
    EXPECT_EQ(test::openDialog(), nullptr);
    EXPECT_EQ(stack->top(), screen);
    EXPECT_NE(lastSnack(), QStringLiteral("Programme envoyé à l'écran."));
    const QList<SavedPlaylist> stored = test::awaitTask(test::storedProgrammes(services->store));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_FALSE(stored.first().lastSentVersion.has_value());
}

// The card opens the type sheet, and picking portrait sends set_screen_type. The question to
// switch to portrait is accepted, so an orientation command follows, and after the settle delay
// /info is asked again.
TEST_F(DeviceDetailScreenTest, ChangingTheScreenTypeStoresItSendsItAndSwitchesOrientation)
{
    DeviceDetailScreen *screen = open();
    device.screenType.reset();
    test::whenDialogNamed(QStringLiteral("screenTypeSheet"), [](OverlayDialog *sheet) {
        sheet->findChild<QAbstractButton *>(QStringLiteral("screenTypeTile_portrait"))->click();
        sheet->findChild<QAbstractButton *>(QStringLiteral("screenTypeConfirm"))->click();
    });
    bool asked = false;
    // The hook's timer is deleted at the end so it answers no later dialog.
    QPointer<QTimer> answer = test::whenModalOpens(
        [&asked](QWidget *dialog) {
            if (test::readAlert(qobject_cast<OverlayDialog *>(dialog)).title ==
                QStringLiteral("Passer l'écran en portrait ?")) {
                asked = true;
                test::pressButton(dialog, QStringLiteral("Passer en portrait"));
            }
        },
        10000);
    // The card is a Tab stop that Space presses as a tap does.
    QWidget *card = screen->findChild<QWidget *>(QStringLiteral("detailScreenType"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->focusPolicy(), Qt::TabFocus);
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Space);
    // The type command and the orientation command.
    ASSERT_TRUE(QTest::qWaitFor([this] { return commands().size() == 2; }, 10000));
    // After the switch the player is left to settle, then asked again.
    ASSERT_TRUE(QTest::qWaitFor([this] { return askedAfterLastCommand(); }, 10000));
    waitIdle(screen);
    ASSERT_TRUE(test::waitForNoDialog());
    delete answer.data();
    EXPECT_TRUE(asked);
    EXPECT_EQ(stored().screenTypeWire(), QStringLiteral("portrait"));
    EXPECT_EQ(commands().at(0).value("screenType", ""), "portrait");
    EXPECT_EQ(commands().at(1).value("orientation", ""), "portrait");
    EXPECT_EQ(
        screen->findChild<ScreenTypeSchematic *>(QStringLiteral("detailScreenTypeDrawing"))->type(),
        ScreenType::portrait);
}

// The queue button exists only when dialogs.queueConsole is set before the screen is built, so the
// screen is reopened after setting it. Here the console is told it may not switch.
TEST_F(DeviceDetailScreenTest, QueueConsoleButtonOnlyOnceTheConsoleIsThere)
{
    DeviceDetailScreen *screen = open();
    EXPECT_EQ(button("detailQueue"), nullptr);
    delete screen;
    std::optional<bool> canSwitch;
    dialogs.queueConsole = [&canSwitch](QWidget *, Device,
                                        bool allowed) -> QCoro::Task<std::optional<bool>> {
        canSwitch = allowed;
        // The console gives no answer, so the screen changes nothing.
        co_return std::nullopt;
    };
    open();
    ASSERT_NE(button("detailQueue"), nullptr);
    button("detailQueue")->click();
    ASSERT_TRUE(QTest::qWaitFor([&canSwitch] { return canSwitch.has_value(); }, 5000));
    EXPECT_FALSE(*canSwitch);
}

// Each button pushes the matching screen for player p1 through the dialogs, which RecordingDialogs
// records. After each is closed, the editor and zone screens refresh the player; the schedule
// screen does not.
TEST_F(DeviceDetailScreenTest, TheProgrammeScreensOpenThroughTheRegistryForThisPlayer)
{
    test::RecordingDialogs recording(dialogs);
    DeviceDetailScreen *screen = open();
    const auto infoRequests = [this] {
        qsizetype count = 0;
        for (const test::FakeRequest &r : player.requests())
            count += r.path == QLatin1String("/info");
        return count;
    };
    const struct
    {
        const char *button;
        test::DialogCall opened;
        // What it opened may change the player: the screen asks it again once that is closed.
        bool refreshes;
    } cases[] = {
        {"detailNewProgramme",
         {.entry = QStringLiteral("programmeEditor"),
          .initialId = QString(),
          .deviceId = QStringLiteral("p1"),
          .dialogs = &dialogs},
         true},
        {"detailSchedule",
         {.entry = QStringLiteral("scheduleScreen"), .deviceId = QStringLiteral("p1")},
         false},
        {"detailZones",
         {.entry = QStringLiteral("zoneEditor"), .deviceId = QStringLiteral("p1")},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        recording.calls.clear();
        button(c.button)->click();
        // Waits for the opened screen to be on top.
        ASSERT_TRUE(QTest::qWaitFor([&] { return stack->top() != screen; }, 5000));
        EXPECT_EQ(recording.calls, QList<test::DialogCall>{c.opened});
        const qsizetype asked = infoRequests();
        stack->pop(stack->top());
        test::runQueuedEvents();
        // The refresh may still be running or may already have asked /info; either counts.
        EXPECT_EQ(screen->refreshesRunning() > 0 || infoRequests() > asked, c.refreshes);
        waitIdle(screen);
    }
}

} // namespace
} // namespace vp
