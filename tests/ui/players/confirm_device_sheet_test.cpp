// The confirmation sheet against a fake player on loopback: information requests and their
// retries, the proposed screen type, and the Device it makes.
#include "services/players/device_api.h"
#include "support/await_task.h"
#include "support/eventually.h"
#include "support/fake_player.h"
#include "support/modal_answer.h"
#include "support/run_queued_events.h"
#include "ui/players/confirm_device_sheet.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace vp {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using test::FakePlayer;
using test::FakeReply;

// ---- The proposed type, from what a player announces and from what it answers ----

struct AnnouncedCase
{
    // Pixel size announced on the network; a zero in either dimension gives no proposal, as the
    // last two cases show.
    int width;
    int height;
    int faceCount;
    // The screen type word the player announces, if any; a known word is taken before the size,
    // and an unknown one is ignored.
    std::optional<QString> wire;
    // The proposal expected, or nullopt when the sheet should guess nothing.
    std::optional<ScreenType> expected;
};

// Each case is turned into a DiscoveredDevice and run through announcedType. For example, 3840 /
// 1080 ≈ 3.56 and 2500 / 1000 = 2.5 both give bannerHorizontal, so a ratio of exactly 2.5 is
// already a banner. 1080 × 1080 gives round, and two or three faces give doubleFace whatever the
// size.
TEST(ConfirmDeviceProposalTest, AnnouncedType)
{
    const QList<AnnouncedCase> cases = {
        {3840, 1080, 1, std::nullopt, ScreenType::bannerHorizontal}, // ratio 3.56
        {1080, 3840, 1, std::nullopt, ScreenType::bannerVertical},
        {1920, 1080, 1, std::nullopt, ScreenType::landscape},
        {1080, 1920, 1, std::nullopt, ScreenType::portrait},
        {1080, 1080, 1, std::nullopt, ScreenType::round},
        {1920, 1080, 2, std::nullopt, ScreenType::doubleFace},
        {1920, 1080, 3, std::nullopt, ScreenType::doubleFace}, // the same face rule as the info
        {2500, 1000, 1, std::nullopt, ScreenType::bannerHorizontal}, // exactly 2.5
        {1920, 1080, 1, QStringLiteral("round"), ScreenType::round}, // its own word first
        {1920, 1080, 1, QStringLiteral("totem"), ScreenType::landscape},
        {0, 0, 2, std::nullopt, std::nullopt}, // no size: no guess, faces or not
        {1920, 0, 1, std::nullopt, std::nullopt},
    };
    for (const AnnouncedCase &c : cases) {
        const DiscoveredDevice announced{u"p"_s,  u"n"_s,   u"127.0.0.1"_s, 8090,
                                         c.width, c.height, c.faceCount,    c.wire};
        // The streamed size and face count label a failing case, since the list has no names.
        EXPECT_EQ(ConfirmDeviceSheet::announcedType(announced), c.expected)
            << c.width << "x" << c.height << " faces " << c.faceCount;
    }
    // With no announcement there is nothing to propose.
    EXPECT_EQ(ConfirmDeviceSheet::announcedType(std::nullopt), std::nullopt);
}

// typeFromInfo answers for a player that replied, so unlike announcedType it always gives a type.
// It takes the player's known word first, then two or more faces, then the size, and gives
// landscape when there is no size.
TEST(ConfirmDeviceProposalTest, TypeFromInfo)
{
    // Builds a DeviceInfo with only the fields the rule reads; the word defaults to none.
    const auto info = [](int width, int height, int faces, std::optional<QString> wire = {}) {
        DeviceInfo i;
        i.width = width;
        i.height = height;
        i.faceCount = faces;
        i.screenType = std::move(wire);
        return i;
    };
    // A known word wins over a landscape size.
    EXPECT_EQ(ConfirmDeviceSheet::typeFromInfo(info(1920, 1080, 1, u"banner_vertical"_s)),
              ScreenType::bannerVertical);
    // Faces come before the size here, and no size means landscape.
    EXPECT_EQ(ConfirmDeviceSheet::typeFromInfo(info(0, 0, 2)), ScreenType::doubleFace);
    // Three faces still count as doubleFace, the same rule as for an announcement.
    EXPECT_EQ(ConfirmDeviceSheet::typeFromInfo(info(1920, 1080, 3)), ScreenType::doubleFace);
    EXPECT_EQ(ConfirmDeviceSheet::typeFromInfo(info(0, 0, 1)), ScreenType::landscape);
    // A square 1280 × 1280 gives round.
    EXPECT_EQ(ConfirmDeviceSheet::typeFromInfo(info(1280, 1280, 1)), ScreenType::round);
    // An unknown word is dropped and the size decides: 1080 × 1920 is taller than wide, so
    // portrait.
    EXPECT_EQ(ConfirmDeviceSheet::typeFromInfo(info(1080, 1920, 1, u"totem"_s)),
              ScreenType::portrait);
    // 1080 × 3840 is about 3.56 times taller than wide, past the banner threshold.
    EXPECT_EQ(ConfirmDeviceSheet::typeFromInfo(info(1080, 3840, 1)), ScreenType::bannerVertical);
}

// ---- The sheet itself ----

class ConfirmDeviceSheetTest : public ::testing::Test
{
  protected:
    // The sheet is parented to the central widget of a shown window, so its layout has real
    // geometry to measure.
    void SetUp() override
    {
        window.resize(900, 900);
        window.setCentralWidget(new QWidget);
        window.show();
    }

    void TearDown() override
    {
        // sheet is a QPointer, so a sheet a test already deleted is not deleted twice.
        if (sheet) delete sheet.data();
        // Requests of a closed sheet end on the next turns of the event loop.
        test::runQueuedEvents();
    }

    // Each sheet builds its own DeviceApi with a 2 s timeout per call, and waits 20 ms between
    // attempts so the kAttempts retries run quickly.
    ConfirmDeviceSheet::Options options() const
    {
        return {
            .makeApi = [] { return std::make_unique<DeviceApi>(DeviceApi::Timeouts::uniform(2s)); },
            .retryDelay = 20ms};
    }

    // Keeps the sheet in the QPointer that TearDown and the helpers read. A sheet opened earlier
    // must be deleted first, as the window-size test does.
    ConfirmDeviceSheet *open(ConfirmDeviceRequest request)
    {
        sheet = new ConfirmDeviceSheet(window.centralWidget(), std::move(request), options());
        sheet->open();
        return sheet;
    }

    // The request points at the fake player's loopback host and port. Pass nullopt or an empty id
    // for a player typed by hand, and an announcement to test the proposal shown before the
    // answer.
    ConfirmDeviceRequest toPlayer(std::optional<QString> id = QStringLiteral("p1"),
                                  std::optional<DiscoveredDevice> announced = std::nullopt) const
    {
        return {.id = std::move(id),
                .name = QStringLiteral("Hall"),
                .ip = player.host(),
                .port = player.port(),
                .announced = std::move(announced)};
    }

    // Looks the widget up by object name in the current sheet; a missing one is reported as a test
    // failure that names it.
    template <typename T> T *find(const QString &name) const
    {
        T *widget = sheet->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    bool loading() const { return find<QProgressBar>(u"confirmLoading"_s)->isVisible(); }
    bool unreachable() const { return find<QWidget>(u"confirmUnreachable"_s)->isVisible(); }
    QString help() const { return find<QLabel>(u"confirmHelp"_s)->text(); }

    // Checks every tile in allScreenTypes order and returns the checked one, or nullopt when none
    // is checked.
    std::optional<ScreenType> selected() const
    {
        std::optional<ScreenType> type;
        for (ScreenType t : allScreenTypes) {
            if (find<QAbstractButton>(u"screenTypeTile_"_s + wireName(t))->isChecked()) type = t;
        }
        return type;
    }

    // A tile is the detected one when its screenTypeDetected label reads "Détecté"; nullopt when
    // no tile carries that mark.
    std::optional<ScreenType> detected() const
    {
        std::optional<ScreenType> type;
        for (ScreenType t : allScreenTypes) {
            auto *tile = find<QAbstractButton>(u"screenTypeTile_"_s + wireName(t));
            if (tile->findChild<QLabel *>(u"screenTypeDetected"_s)->text() == u"Détecté"_s)
                type = t;
        }
        return type;
    }

    // Clicks the tile with the mouse, as a user tap would.
    void tap(ScreenType type) const
    {
        QTest::mouseClick(find<QAbstractButton>(u"screenTypeTile_"_s + wireName(type)),
                          Qt::LeftButton);
    }

    // Presses "Enregistrer cet écran" and waits for the sheet to close; its Device, if any.
    std::optional<Device> save()
    {
        // The spy is made before the click so a sheet that finishes during the click is still
        // seen; count() is then already above zero and no wait is needed.
        QSignalSpy finished(sheet.data(), &OverlayDialog::finished);
        find<QPushButton>(u"confirmSave"_s)->click();
        EXPECT_TRUE(finished.count() > 0 || finished.wait(10000));
        // result() is read after finished, from the sheet that is still alive.
        return sheet->result();
    }

    // Bodies of /command requests whose action is set_screen_type, in the order the player
    // received them.
    QList<Json> screenTypeCommands() const
    {
        QList<Json> sent;
        for (const auto &request : player.requests()) {
            if (request.path == u"/command"_s && request.json &&
                request.json->value("action", "") == "set_screen_type") {
                sent.append(*request.json);
            }
        }
        return sent;
    }

    // Counts every /info request whatever reply it got, so failed attempts count too.
    int infoRequests() const
    {
        int count = 0;
        for (const auto &request : player.requests())
            count += request.path == u"/info"_s ? 1 : 0;
        return count;
    }

    QMainWindow window;
    // Fake player on loopback; its requests, replies and info are shared by every helper.
    FakePlayer player;
    // Becomes null once the sheet is deleted, which TearDown and the window-size loop rely on.
    QPointer<ConfirmDeviceSheet> sheet;
};

// The announcement proposes round while /info is held 300 ms. The answer then replaces both the
// selection and the detected mark with portrait, and the help gives the answered size.
TEST_F(ConfirmDeviceSheetTest, AnnouncedTypeShowsWhileLoadingThenTheAnswerWins)
{
    player.setInfo({{"id", "p1"}, {"width", 1080}, {"height", 1920}, {"screenType", "portrait"}});
    // The reply carries the same info, only delayed, so the announced proposal is visible first.
    FakeReply slow = FakeReply::json(player.info());
    slow.delayMs = 300;
    player.setReply("GET", u"/info"_s, slow);
    const DiscoveredDevice announced{
        u"p1"_s, u"Hall"_s, player.host(), player.port(), 1280, 1280, 1, QStringLiteral("round")};
    open(toPlayer(u"p1"_s, announced));

    EXPECT_TRUE(loading());
    EXPECT_FALSE(find<QLabel>(u"confirmHelp"_s)->isVisible());
    EXPECT_EQ(selected(), ScreenType::round);
    EXPECT_EQ(detected(), ScreenType::round);
    // Save is usable before the answer, on the announced proposal.
    EXPECT_TRUE(find<QPushButton>(u"confirmSave"_s)->isEnabled());

    ASSERT_EVENTUALLY(!loading(), 5000);
    EXPECT_EQ(selected(), ScreenType::portrait);
    EXPECT_EQ(detected(), ScreenType::portrait);
    EXPECT_FALSE(unreachable());
    EXPECT_EQ(help(), withNonBreakingSpaces(QStringLiteral(
                          "Présélectionné d'après l'écran (1080 × 1920). Touchez un autre schéma "
                          "pour corriger.")));
    // Checks the non-breaking spaces directly, so the size cannot wrap.
    EXPECT_TRUE(help().contains(u"(1080\u00A0×\u00A01920)"_s)) << "the size stays on one line";
}

// A tile tapped while /info is pending keeps the selection when the answer arrives; only the
// detected mark moves to the answer's type, doubleFace for three faces.
TEST_F(ConfirmDeviceSheetTest, TypePickedByTheUserStaysWhenTheAnswerComes)
{
    player.setInfo({{"id", "p1"}, {"width", 1920}, {"height", 1080}, {"faceCount", 3}});
    FakeReply slow = FakeReply::json(player.info());
    slow.delayMs = 300;
    player.setReply("GET", u"/info"_s, slow);
    open(toPlayer(u"p1"_s,
                  DiscoveredDevice{u"p1"_s, u"Hall"_s, player.host(), player.port(), 3840, 1080}));
    // 3840 × 1080 with no faces given is a wide banner; the help then names the announcement, not
    // the player's answer.
    EXPECT_EQ(selected(), ScreenType::bannerHorizontal);
    EXPECT_EQ(help(), withNonBreakingSpaces(QStringLiteral(
                          "Forme proposée d'après ce que l'écran annonce sur le réseau "
                          "(3840 × 1080) : vérifiez-la.")));

    tap(ScreenType::landscape);
    EXPECT_EQ(selected(), ScreenType::landscape);
    ASSERT_EVENTUALLY(!loading(), 5000);
    EXPECT_EQ(selected(), ScreenType::landscape);
    EXPECT_EQ(detected(), ScreenType::doubleFace);
    EXPECT_EQ(help(), withNonBreakingSpaces(QStringLiteral(
                          "Présélectionné d'après l'écran (1920 × 1080, 2 faces). Touchez un autre "
                          "schéma pour corriger.")));
}

// /info fails with 500 until two requests have finished, then the default reply returns, so the
// third attempt succeeds.
TEST_F(ConfirmDeviceSheetTest, PlayerAnsweringAtTheThirdAttemptIsReady)
{
    player.setReply("GET", u"/info"_s, FakeReply::raw("oops", 500));
    // requestFinished fires after each request, so the override is cleared in time for the third.
    QObject::connect(&player, &FakePlayer::requestFinished, &player, [this] {
        if (infoRequests() == 2) player.clearReply("GET", u"/info"_s);
    });
    open(toPlayer());

    ASSERT_EVENTUALLY(!loading(), 5000);
    // Exactly three: a success stops the retries.
    EXPECT_EQ(infoRequests(), 3);
    EXPECT_FALSE(unreachable());
    EXPECT_EQ(selected(), ScreenType::landscape); // 1920 x 1080, "landscape"
}

// A player with no id whose /info and /command both fail. After all attempts the warning shows,
// landscape is selected with nothing detected, and the save still gives a Device.
TEST_F(ConfirmDeviceSheetTest, PlayerTypedByHandThatNeverAnswersIsSavedWithANewIdAsPending)
{
    player.setReply("GET", u"/info"_s, FakeReply::raw("oops", 500));
    player.setReply("POST", u"/command"_s, FakeReply::raw("oops", 500));
    open(toPlayer(std::nullopt));

    ASSERT_EVENTUALLY(!loading(), 5000);
    EXPECT_EQ(infoRequests(), ConfirmDeviceSheet::kAttempts);
    EXPECT_TRUE(unreachable());
    EXPECT_EQ(help(), QStringLiteral("Choisissez la forme de l'écran."));
    EXPECT_EQ(selected(), ScreenType::landscape);
    EXPECT_EQ(detected(), std::nullopt);

    // Only spaces: trimmed to empty, so the address is used as the name.
    find<QLineEdit>(u"confirmName"_s)->setText(u"   "_s);
    const std::optional<Device> device = save();
    ASSERT_TRUE(device);
    const QUuid id(device->id);
    EXPECT_FALSE(id.isNull());
    // A new random (version 4) UUID stands in for the missing id.
    EXPECT_EQ(id.version(), QUuid::Random);
    EXPECT_EQ(device->name, player.host()); // an empty name falls back to the address
    EXPECT_EQ(device->ip, player.host());
    EXPECT_EQ(device->port, player.port());
    EXPECT_EQ(device->screenTypeWire(), QStringLiteral("landscape"));
    // The set_screen_type command failed, so the type stays pending.
    EXPECT_TRUE(device->screenTypePending);
    EXPECT_EQ(device->lastSeenAt, std::nullopt);
    EXPECT_EQ(screenTypeCommands().size(), 1); // tried once
}

// With the warning box in a small window everything stays reachable: the content scrolls and the
// save button stays in view; a window 700 pixels wide shows the six types in one row.
TEST_F(ConfirmDeviceSheetTest, FitsSmallWindowsAndWidensForSixColumns)
{
    // window is the main window's size, scrolls is whether the content needs its scroll bar, and
    // rows is how many rows the six tiles take.
    struct Case
    {
        QSize window;
        bool scrolls;
        int rows;
    };
    // 720 × 540 is wide enough for one row but too short, so it scrolls; at 500 pixels wide the
    // tiles wrap onto two rows.
    const Case cases[] = {{{720, 540}, true, 1}, {{700, 900}, false, 1}, {{500, 900}, false, 2}};
    // Every /info fails, so each case shows the warning box that takes the extra height.
    player.setReply("GET", u"/info"_s, FakeReply::raw("oops", 500));
    for (const Case &c : cases) {
        window.resize(c.window);
        open(toPlayer());
        ASSERT_EVENTUALLY(!loading(), 5000);
        ASSERT_TRUE(unreachable());
        // The panel follows its grown content on the next turns of the event loop: wait for the
        // tiles to settle in their rows before reading the scroll bar, which reads "no scrolling"
        // before the first layout too.
        const auto tileRows = [&] {
            // Tiles in one row share a y, so the count of distinct y values is the count of rows.
            QSet<int> rows;
            for (ScreenType t : allScreenTypes)
                rows.insert(find<QAbstractButton>(u"screenTypeTile_"_s + wireName(t))->y());
            return int(rows.size());
        };
        // The panel first grows to the window's full width.
        ASSERT_EVENTUALLY_EQ(sheet->panel()->geometry().width(), c.window.width(), 5000);
        ASSERT_EVENTUALLY_EQ(tileRows(), c.rows, 5000);
        ASSERT_EVENTUALLY_EQ(sheet->scrollArea()->verticalScrollBar()->maximum() > 0, c.scrolls,
                             5000);

        const QRect panel = sheet->panel()->geometry();
        // The panel ends within the window in every case.
        EXPECT_LE(panel.bottom(), c.window.height());
        auto *save = find<QPushButton>(u"confirmSave"_s);
        // The button's rectangle is mapped into the sheet so it can be compared with the panel's
        // geometry.
        const QRect button(save->mapTo(sheet.data(), QPoint(0, 0)), save->size());
        EXPECT_TRUE(panel.contains(button)) << "the save button is in view";
        // Deleted before the next case opens a new sheet into the same QPointer.
        delete sheet.data();
    }
}

// Attempts answered 503 end in the warning. Retry hides it at once and makes one more request,
// which now succeeds.
TEST_F(ConfirmDeviceSheetTest, RetryAfterSilenceAsksAgain)
{
    player.setReply("GET", u"/info"_s, FakeReply::raw("oops", 503));
    open(toPlayer());
    ASSERT_EVENTUALLY(unreachable(), 5000);

    player.clearReply("GET", u"/info"_s);
    find<QPushButton>(u"confirmRetry"_s)->click();
    EXPECT_FALSE(unreachable());
    ASSERT_EVENTUALLY(!loading(), 5000);
    EXPECT_FALSE(unreachable());
    // All first attempts plus the single one the Retry button made.
    EXPECT_EQ(infoRequests(), ConfirmDeviceSheet::kAttempts + 1);
    EXPECT_TRUE(help().startsWith(
        withNonBreakingSpaces(u"Présélectionné d'après l'écran (1920 × 1080)"_s)));
}

// A square 1280 × 1280 answer proposes round. Saving trims the name, keeps the player's id and
// sends set_screen_type with round; as that succeeds, nothing is left pending.
TEST_F(ConfirmDeviceSheetTest, SavingSendsTheChosenTypeAndMakesTheDevice)
{
    player.setInfo({{"id", "p1"}, {"width", 1280}, {"height", 1280}});
    open(toPlayer());
    ASSERT_EVENTUALLY(!loading(), 5000);
    EXPECT_EQ(selected(), ScreenType::round);
    find<QLineEdit>(u"confirmName"_s)->setText(u"  Accueil  "_s);

    const std::optional<Device> device = save();
    ASSERT_TRUE(device);
    EXPECT_EQ(*device, (Device{.id = u"p1"_s,
                               .name = u"Accueil"_s,
                               .ip = player.host(),
                               .port = player.port(),
                               .lastSeenAt = std::nullopt,
                               .screenType = ScreenType::round,
                               .screenTypePending = false}));
    ASSERT_FALSE(screenTypeCommands().isEmpty());
    // The last set_screen_type command is the one the save sent.
    EXPECT_EQ(screenTypeCommands().last().value("screenType", ""), "round");
}

// The player answers /info but refuses the command with 500. The Device keeps its type pending,
// and the empty id is replaced by a fresh UUID.
TEST_F(ConfirmDeviceSheetTest, PlayerThatAnsweredButRefusesTheTypeKeepsItPending)
{
    player.setReply("POST", u"/command"_s, FakeReply::raw("busy", 500));
    open(toPlayer(QString())); // an empty id is no id
    ASSERT_EVENTUALLY(!loading(), 5000);

    const std::optional<Device> device = save();
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->screenTypePending);
    EXPECT_FALSE(QUuid(device->id).isNull());
}

// Choosing a tall banner for a 1920 × 1080 player makes the save ask whether to switch to
// portrait. The first choice leaves the orientation, and the Device is still saved and not
// pending.
TEST_F(ConfirmDeviceSheetTest, OrientationQuestionIsAskedForATypeThatNeedsTheOtherOne)
{
    open(toPlayer()); // the player shows 1920 x 1080
    ASSERT_EVENTUALLY(!loading(), 5000);
    tap(ScreenType::bannerVertical);

    // The question opens over the sheet while the save awaits it: it is answered from a timer.
    QString title;
    // The save awaits the question, so a timer started before the click polls every 5 ms for the
    // open dialog while finished.wait runs the event loop.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QWidget *modal = test::openDialog();
        auto *label = modal ? modal->findChild<QLabel *>(u"alertTitle"_s) : nullptr;
        // Another modal or none yet: keep polling.
        if (!label) return;
        // Stopped first so the question is answered only once.
        poll.stop();
        title = label->text();
        modal->findChild<QPushButton *>(u"alertChoice0"_s)->click(); // "Laisser tel quel"
    });
    poll.start();
    QSignalSpy finished(sheet.data(), &OverlayDialog::finished);
    find<QPushButton>(u"confirmSave"_s)->click();
    ASSERT_TRUE(finished.wait(5000));
    const std::optional<Device> device = sheet->result();
    ASSERT_TRUE(device);
    EXPECT_EQ(title, QStringLiteral("Passer l'écran en portrait ?"));
    EXPECT_EQ(device->screenTypeWire(), QStringLiteral("banner_vertical"));
    EXPECT_FALSE(device->screenTypePending);
}

// Escape dismisses the sheet while its /info reply is held 200 ms. result stays nullopt, also on a
// second read, and deleting the sheet closes the player's connection before the late answer.
TEST_F(ConfirmDeviceSheetTest, DismissedWhileAskingGivesNothingAndTheLateAnswerChangesNothing)
{
    FakeReply slow = FakeReply::json(player.info());
    slow.delayMs = 200;
    player.setReply("GET", u"/info"_s, slow);
    open(toPlayer());
    // Waits until the request has reached the player, so the dismissal happens mid-request.
    ASSERT_TRUE(player.waitForRequestCount(1));

    QTest::keyClick(sheet.data(), Qt::Key_Escape);
    EXPECT_EQ(sheet->result(), std::nullopt);
    EXPECT_EQ(sheet->result(), std::nullopt);
    delete sheet.data();
    // The sheet's request goes with it: the player sees its connection closed before its late
    // answer, and nothing is left to take that answer.
    EXPECT_TRUE(QTest::qWaitFor([this] { return player.openConnectionCount() == 0; }, 5000));
    // Drains what the closed connection queued before the fixture tears down.
    test::runQueuedEvents();
}

// The free function opens the sheet, waits for it and gives its result: the Device on save,
// nullopt when the sheet is rejected.
TEST_F(ConfirmDeviceSheetTest, ShowConfirmDeviceSheetReturnsTheDevice)
{
    // The hook runs when the modal opens, while awaitTask is still waiting; it waits for loading
    // to end before pressing save.
    test::whenModalOpens([](QWidget *modal) {
        ASSERT_EVENTUALLY(!modal->findChild<QProgressBar *>(u"confirmLoading"_s)->isVisible(),
                          5000);
        modal->findChild<QPushButton *>(u"confirmSave"_s)->click();
    });
    const std::optional<Device> device =
        test::awaitTask(showConfirmDeviceSheet(window.centralWidget(), toPlayer(), options()));
    ASSERT_TRUE(device);
    EXPECT_EQ(device->id, QStringLiteral("p1"));
    EXPECT_EQ(device->screenTypeWire(), QStringLiteral("landscape"));

    // A rejection gives no Device.
    test::whenModalOpens([](QWidget *modal) { static_cast<OverlayDialog *>(modal)->reject(); });
    EXPECT_EQ(
        test::awaitTask(showConfirmDeviceSheet(window.centralWidget(), toPlayer(), options())),
        std::nullopt);
}

} // namespace
} // namespace vp
