// The door plate screen driven as a user would against a fake player on loopback: what it posts,
// how it shows the plate the player answers, its background reads and their failures.
#include "app_services.h"
#include "support/fake_player.h"
#include "support/modal_answer.h"
#include "support/player_screen_test.h"
#include "support/run_queued_events.h"
#include "ui/kit/app_bar.h"
#include "ui/players/door_control_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace vp {
namespace {

using test::FakeReply;

// Fixture that pushes a DoorControlScreen for the base fixture's device onto the test stack and
// reaches its widgets by object name. Every helper goes through pushed, so each one needs open()
// to have run first.
class DoorControlScreenTest : public test::PlayerScreenTest
{
  protected:
    // The default poll of 60 seconds keeps background reads from firing during a test unless the
    // test asks for a shorter tick. The screen is returned only after its first read has settled.
    DoorControlScreen *open(std::chrono::milliseconds poll = std::chrono::seconds(60))
    {
        auto *screen = new DoorControlScreen(*services, device, poll);
        // pushed is set before the push so that screen() and waitIdle() can already reach the new
        // screen.
        pushed = screen;
        stack->push(screen);
        waitIdle();
        return screen;
    }

    // The static_cast holds only while pushed refers to a screen made by open(); after a delete,
    // pushed must not be used again until the next open().
    DoorControlScreen *screen() const { return static_cast<DoorControlScreen *>(pushed.data()); }

    void waitIdle() const
    {
        // Waits up to 10 s for the screen to stop being busy. A timeout records a fatal failure
        // but returns only from this helper, so the caller carries on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->isBusy(); }, 10000));
        // Runs the events queued by the last answer so that labels and buttons show its result
        // before the test reads them.
        test::runQueuedEvents();
    }

    QPushButton *button(const QString &name) const
    {
        return pushed->findChild<QPushButton *>(name);
    }

    QString banner() const
    {
        auto *label = pushed->findChild<QLabel *>(QStringLiteral("doorBanner"));
        // With no banner label this yields an empty string, so a missing banner fails the
        // comparison instead of crashing.
        return label ? label->text() : QString();
    }

    QList<Json> posted() const
    {
        // Keeps only POST bodies sent to /door that carried JSON, in the order the fake player
        // recorded them. The background GET reads never appear here.
        QList<Json> bodies;
        for (const test::FakeRequest &r : player.requests()) {
            if (r.method == "POST" && r.path == QLatin1String("/door") && r.json) bodies << *r.json;
        }
        return bodies;
    }

    // Taps the state button, then the duration row `minutes` (none dismisses the sheet).
    void choose(const QString &state, std::optional<int> minutes)
    {
        // The handler is registered before the tap, so it is already in place when the duration
        // sheet opens. With no minutes it presses Escape, which closes the sheet without choosing.
        test::whenModalOpens([minutes](QWidget *sheet) {
            if (!minutes) {
                QTest::keyClick(sheet, Qt::Key_Escape);
                return;
            }
            // Duration rows are named by their minutes, e.g. 60 finds "doorDuration_60". A missing
            // row dereferences null.
            sheet->findChild<QPushButton *>(QStringLiteral("doorDuration_%1").arg(*minutes))
                ->click();
        });
        // State buttons are named "doorState_" plus the state word, e.g. "doorState_busy".
        button(QStringLiteral("doorState_") + state)->click();
        ASSERT_TRUE(test::waitForNoDialog());
        waitIdle();
    }
};

TEST_F(DoorControlScreenTest, PostsTheChosenStateAndDuration)
{
    open();
    // The four requests traced: the first GET on open, a POST for busy and 60 minutes, a POST for
    // dnd and 0 minutes, and a POST for auto. Dismissing the away sheet sends nothing.
    choose(QStringLiteral("busy"), 60);
    choose(QStringLiteral("dnd"), 0);
    choose(QStringLiteral("away"), std::nullopt);
    button(QStringLiteral("doorAuto"))->click();
    waitIdle();
    ASSERT_TRUE(player.waitForRequestCount(4));
    // A second wait, because the fourth request may be counted before its answer has reached the
    // screen.
    waitIdle();
    // dnd chosen with 0 minutes posts no "minutes" key at all, and the dismissed away choice
    // leaves no body.
    const QList<Json> expected = {
        Json{{"state", "busy"}, {"minutes", 60}},
        Json{{"state", "dnd"}},
        Json{{"state", "auto"}},
    };
    EXPECT_EQ(posted(), expected);
    // The plate the screen holds comes from the player's answer to the auto POST.
    EXPECT_EQ(screen()->door()->state(), QStringLiteral("auto"));
}

TEST_F(DoorControlScreenTest, ShowsThePlateAsThePlayerDescribesIt)
{
    // One plate per case: the door JSON the fake player serves and what the screen should show for
    // it.
    struct Case
    {
        const char *what;
        Json door;
        QString title;
        QString banner;
        QColor fill;
        QString busyButton;
        QString awayButton;
    };
    // The second case checks fallbacks. An empty name gives the default title, and a busyLabel
    // that is not a string gives the default "Occupée". A state the screen does not know shows "—"
    // unless the door sends its own label.
    const QList<Case> cases = {
        {"labels from the door",
         Json{{"state", "busy"},
              {"name", "Dr Martin"},
              {"label", "En rendez-vous"},
              {"busyLabel", "Occupé"},
              {"awayLabel", "Absent"}},
         QStringLiteral("Plaque de Dr Martin"), QStringLiteral("En rendez-vous"),
         QColor::fromRgba(0xFFD64545), QStringLiteral("Occupé"), QStringLiteral("Absent")},
        {"defaults, empty name", Json{{"state", "dnd"}, {"name", ""}, {"busyLabel", 3}},
         QStringLiteral("Plaque de porte"), QStringLiteral("Ne pas déranger"),
         QColor::fromRgba(0xFF6B3FA0), QStringLiteral("Occupée"), QStringLiteral("Absente")},
        {"unknown state", Json{{"state", "lunch"}}, QStringLiteral("Plaque de porte"),
         QStringLiteral("—"), QColor::fromRgba(0xFF9E9E9E), QStringLiteral("Occupée"),
         QStringLiteral("Absente")},
        {"no state with a label", Json{{"label", "Fermé"}}, QStringLiteral("Plaque de porte"),
         QStringLiteral("Fermé"), QColor::fromRgba(0xFF9E9E9E), QStringLiteral("Occupée"),
         QStringLiteral("Absente")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The door is set before open() so that the screen's very first read returns this case's
        // plate.
        player.setDoor(c.door);
        open();
        EXPECT_EQ(screen()->title(), c.title);
        // The title must match in two places: the screen's title() and the text of the app bar
        // label.
        EXPECT_EQ(pushed->findChild<AppBar *>()->titleLabel()->text(), c.title);
        EXPECT_EQ(banner(), c.banner);
        EXPECT_EQ(pushed->findChild<QLabel *>(QStringLiteral("doorBanner"))
                      ->property("fill")
                      .value<QColor>(),
                  c.fill);
        EXPECT_EQ(button(QStringLiteral("doorState_busy"))->text(), c.busyButton);
        EXPECT_EQ(button(QStringLiteral("doorState_away"))->text(), c.awayButton);
        EXPECT_EQ(button(QStringLiteral("doorState_available"))->text(),
                  QStringLiteral("Disponible"));
        // Deletes the screen and flushes its queued events so the next case's open() starts from a
        // fresh screen.
        delete pushed.data();
        test::runQueuedEvents();
    }
}

TEST_F(DoorControlScreenTest, AFailedFirstReadRecoversAtTheNextTick)
{
    // The first read fails with 404 and a message. The 100 ms tick in open() below makes the retry
    // come quickly.
    player.setReply("GET", QStringLiteral("/door"),
                    FakeReply::json({{"message", "Mettez à jour le logiciel."}}, 404));
    open(std::chrono::milliseconds(100));
    auto *error = pushed->findChild<QLabel *>(QStringLiteral("doorError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().contains(QStringLiteral("Mettez à jour")));
    // While no plate is known, the screen has no "doorAuto" button to press.
    EXPECT_EQ(button(QStringLiteral("doorAuto")), nullptr);
    // Clearing the reply lets the fake answer with its default plate. The next tick must then fill
    // the door and clear the error.
    player.clearReply("GET", QStringLiteral("/door"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen()->door().has_value(); }, 5000));
    test::runQueuedEvents();
    EXPECT_TRUE(screen()->errorText().isEmpty());
    // The fake player's default plate shows the banner "Disponible".
    EXPECT_EQ(banner(), QStringLiteral("Disponible"));

    // Once a plate is known, a failed background read changes nothing.
    player.setReply("GET", QStringLiteral("/door"),
                    FakeReply::json({{"message", "Indisponible."}}, 503));
    // The count is taken after the 503 reply is set, so the two awaited requests are reads that
    // failed. Neither of them may bring back the error or change the banner.
    const int before = player.requestCount();
    ASSERT_TRUE(player.waitForRequestCount(before + 2));
    test::runQueuedEvents();
    EXPECT_TRUE(screen()->errorText().isEmpty());
    EXPECT_EQ(banner(), QStringLiteral("Disponible"));
}

TEST_F(DoorControlScreenTest, AFailedChangeKeepsThePlateAndSaysWhy)
{
    open();
    // Only the POST is refused, with 409. The plate read on open stays as it was.
    player.setReply("POST", QStringLiteral("/door"),
                    FakeReply::json({{"message", "Salle fermée"}}, 409));
    choose(QStringLiteral("available"), 30);
    EXPECT_EQ(banner(), QStringLiteral("Disponible"));
    auto *error = pushed->findChild<QLabel *>(QStringLiteral("doorError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().contains(QStringLiteral("Salle fermée")));
}

TEST_F(DoorControlScreenTest, ASecondTapWhileAChangeRunsIsIgnored)
{
    open();
    // The change answers after 300 ms, which keeps the screen busy long enough to try a second
    // change.
    FakeReply slow = FakeReply::json({{"door", Json{{"state", "busy"}}}});
    slow.delayMs = 300;
    player.setReply("POST", QStringLiteral("/door"), slow);
    button(QStringLiteral("doorAuto"))->click();
    // While the change runs, the auto button and both state buttons are disabled.
    for (const char *name : {"doorAuto", "doorState_busy", "doorState_available"})
        EXPECT_FALSE(button(QString::fromLatin1(name))->isEnabled()) << name;
    // Calls request() straight on the screen rather than through the disabled buttons. The screen
    // must still refuse a second change while one is running.
    QMetaObject::invokeMethod(
        screen(), [this] { screen()->request(DoorRequest::hold(QStringLiteral("dnd"))); });
    waitIdle();
    // Only the first change reaches the player.
    EXPECT_EQ(posted().size(), 1);
}

TEST_F(DoorControlScreenTest, ASlowBackgroundReadAnsweredAfterAChangeIsDropped)
{
    open();
    // The read's answer carries "available" and is held back for 400 ms.
    FakeReply stale = FakeReply::json({{"door", Json{{"state", "available"}}}});
    stale.delayMs = 400;
    player.setReply("GET", QStringLiteral("/door"), stale);
    // request() with no change and true is the form these tests use for a background read. It
    // waits until that read has reached the player, and only then taps auto.
    QMetaObject::invokeMethod(screen(), [this] { screen()->request(std::nullopt, true); });
    const int before = player.requestCount();
    ASSERT_TRUE(player.waitForRequestCount(before + 1));
    button(QStringLiteral("doorAuto"))->click();
    waitIdle();
    // The change's answer sets the state to auto before the slow read comes back.
    EXPECT_EQ(screen()->door()->state(), QStringLiteral("auto"));
    // The read sent before the change is answered now, with the old state.
    ASSERT_TRUE(player.waitUntilIdle());
    // Every request has now been answered, the stale read included. Auto must survive it.
    EXPECT_EQ(player.answeredCount(), player.requestCount());
    EXPECT_EQ(screen()->door()->state(), QStringLiteral("auto"));
}

// A read that goes out while a change runs may be served before the change, so its answer can
// describe the old plate, whether it comes back after the change's answer or before it.
TEST_F(DoorControlScreenTest, ABackgroundReadOverlappingAChangeNeverBringsTheOldStateBack)
{
    // The two orders: the change answers at once and the read 400 ms later, or the read answers at
    // once while the change still waits 400 ms.
    struct Case
    {
        const char *what;
        int changeDelayMs;
        int readDelayMs;
    };
    const Case cases[] = {
        {"read answered after the change", 0, 400},
        {"read answered while the change runs", 400, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        player.setDoor(Json{{"state", "available"}});
        open();
        FakeReply changed = FakeReply::json({{"door", Json{{"state", "busy"}}}});
        changed.delayMs = c.changeDelayMs;
        player.setReply("POST", QStringLiteral("/door"), changed);
        FakeReply stale = FakeReply::json({{"door", Json{{"state", "available"}}}});
        stale.delayMs = c.readDelayMs;
        player.setReply("GET", QStringLiteral("/door"), stale);

        bool readDone = false;
        // Both calls go straight to the screen, without waiting between them. The change starts
        // first, and the read's continuation sets readDone.
        screen()->request(DoorRequest::hold(QStringLiteral("busy")));
        screen()->request(std::nullopt, true).then([&readDone] { readDone = true; });
        // waitIdle() covers the change. The read is awaited on its own, because in the first order
        // it answers after the screen has stopped being busy.
        waitIdle();
        ASSERT_TRUE(QTest::qWaitFor([&readDone] { return readDone; }, 10000));
        test::runQueuedEvents();
        EXPECT_EQ(screen()->door()->state(), QStringLiteral("busy"));
        // The default busy label is shown, since the served door has no busyLabel.
        EXPECT_EQ(banner(), QStringLiteral("Occupée"));

        // Drops both delayed replies so the next case's first read gets the plate set by
        // setDoor().
        player.clearReplies();
        delete pushed.data();
        test::runQueuedEvents();
    }
}

// A background read answered while a change is still running must not hide the change's failure.
TEST_F(DoorControlScreenTest, AFailedChangeSaysWhyEvenAfterABackgroundRead)
{
    open();
    FakeReply refused = FakeReply::json({{"message", "Salle fermée"}}, 409);
    // The refusal comes back after 400 ms, so the background read below is answered while the
    // change is still pending.
    refused.delayMs = 400;
    player.setReply("POST", QStringLiteral("/door"), refused);
    button(QStringLiteral("doorAuto"))->click();
    // The background read is started while the tapped change is still pending.
    QMetaObject::invokeMethod(screen(), [this] { screen()->request(std::nullopt, true); });
    waitIdle();
    auto *error = pushed->findChild<QLabel *>(QStringLiteral("doorError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().contains(QStringLiteral("Salle fermée")));
}

} // namespace
} // namespace vp
