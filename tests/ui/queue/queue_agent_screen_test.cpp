// The desk console driven as an agent would, against a fake player on loopback: what each action
// posts, what the console shows of the player's state, the choices remembered per player, and
// requests that overlap.
#include "app_services.h"
#include "services/queue/queue_agent.h"
#include "support/eventually.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/memory_preferences.h"
#include "support/modal_answer.h"
#include "support/numbered.h"
#include "support/player_screen_test.h"
#include "support/qstring_printers.h"
#include "support/repeated_entries.h"
#include "support/run_queued_events.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/spinner.h"
#include "ui/queue/queue_agent_screen.h"
#include "utils/french_number.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

namespace vp {
namespace {

using namespace std::chrono_literals;
using test::FakeReply;

// One path for both the reads (GET) and the actions (POST) of the fake player's queue.
const QString kRoute = QStringLiteral("/queue");

// pushed holds the console now on the stack; every helper that acts waits for the console to be
// idle again, so assertions see the state after the player's reply.
class QueueAgentScreenTest : public test::PlayerScreenTest
{
  protected:
    // refresh defaults to 60 s so that timed refreshes stay out of most tests; the overtaking test
    // passes 20 ms to get many of them.
    QueueAgentScreen *open(bool canSwitch = false, std::chrono::milliseconds refresh = 60s)
    {
        auto *screen = new QueueAgentScreen(*services, device, canSwitch, refresh);
        pushed = screen;
        stack->push(screen);
        waitIdle();
        return screen;
    }

    // Deletes the console and flushes queued events before opening a new one, so the new console
    // starts from what preferences remember and not from the old console's state.
    void reopen()
    {
        delete pushed.data();
        test::runQueuedEvents();
        open();
    }

    // The cast relies on pushed being a QueueAgentScreen, which open, reopen and the serve test
    // always push.
    QueueAgentScreen *screen() const { return static_cast<QueueAgentScreen *>(pushed.data()); }

    // Waits up to 10 s for isBusy to turn false, then flushes queued events so that updates queued
    // by the reply have run.
    void waitIdle() const
    {
        ASSERT_EVENTUALLY(!screen()->isBusy(), 10000);
        test::runQueuedEvents();
    }

    // Defaults to QPushButton since most lookups here are buttons.
    template <typename T = QPushButton> T *find(const QString &name) const
    {
        return pushed->findChild<T *>(name);
    }

    // Shown on the console: controls that come and go keep their place hidden.
    bool shown(const QString &name) const
    {
        // isVisibleTo(pushed) judges a widget against the console, so the answer does not depend
        // on the window itself being shown.
        auto *widget = find<QWidget>(name);
        return widget && widget->isVisibleTo(pushed);
    }

    QString text(const QString &name) const
    {
        auto *label = find<QLabel>(name);
        return label && shown(name) ? label->text() : QStringLiteral("<none>");
    }

    // Bodies posted to the queue, as sent.
    QList<QByteArray> posted() const
    {
        QList<QByteArray> bodies;
        for (const test::FakeRequest &r : player.requests()) {
            // Only POSTs to the queue route count; reads and other requests are left out.
            if (r.method == "POST" && r.path == kRoute) bodies << r.body;
        }
        return bodies;
    }

    // A missing or disabled button fails the test here rather than the click doing nothing
    // unnoticed.
    void press(const QString &name)
    {
        QPushButton *button = find(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        button->click();
        waitIdle();
    }

    // "Appeler un numéro", the number typed, then "Appeler" (or "Annuler" when `call` is false).
    void callNumber(const QString &typed, bool call = true, QString *prefix = nullptr)
    {
        test::whenModalOpens([typed, call, prefix](QWidget *dialog) {
            if (prefix) {
                auto *shown = dialog->findChild<QLabel *>(QStringLiteral("promptPrefix"));
                *prefix = shown ? shown->text() : QStringLiteral("<none>");
            }
            dialog->findChild<QLineEdit *>(QStringLiteral("promptField"))->setText(typed);
            const QString label = call ? QStringLiteral("Appeler") : QStringLiteral("Annuler");
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == label) {
                    button->click();
                    return;
                }
            }
        });
        press(QStringLiteral("queueCallNumber"));
        // The prompt must have closed before the console is awaited.
        ASSERT_TRUE(test::waitForNoDialog());
        waitIdle();
    }

    void resetQueue(bool confirm, QString *question = nullptr)
    {
        // Same pattern as callNumber, for the reset confirmation; question, when given, receives
        // its alertText.
        test::whenModalOpens([confirm, question](QWidget *dialog) {
            if (question)
                *question = dialog->findChild<QLabel *>(QStringLiteral("alertText"))->text();
            const QString label =
                confirm ? QStringLiteral("Remettre à zéro") : QStringLiteral("Annuler");
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == label) {
                    button->click();
                    return;
                }
            }
        });
        press(QStringLiteral("queueReset"));
        ASSERT_TRUE(test::waitForNoDialog());
        waitIdle();
    }

    QStringList remembered()
    {
        return test::fakePreferences(*services)
            .getStringList(QueueAgent::preferencesKey(device.id))
            .value_or(QStringList{QStringLiteral("<none>")});
    }
};

// One session on three tickets of queue A: Next calls 1; Reçu marks 1 done and hides; Rappel
// repeats the call with only the desk; the row of ticket 2 calls it; Absent marks 2; " 3 " is
// trimmed and called. 0, 1000, "trois" and the cancelled 5 send nothing; the cancelled reset sends
// nothing and the confirmed one resets A. The seven bodies, key order included, must match.
TEST_F(QueueAgentScreenTest, EachActionPostsItsBodyInOrder)
{
    for (int i = 0; i < 3; ++i)
        player.addTicket(QStringLiteral("A"));
    open();
    EXPECT_EQ(screen()->title(), QStringLiteral("Guichet 1"));
    EXPECT_EQ(find<AppBar>(QString())->titleLabel()->text(), QStringLiteral("Guichet 1"));
    EXPECT_EQ(text(QStringLiteral("queueNextNumber")), QStringLiteral("A1"));
    // Rappel is expected disabled until something has been called.
    EXPECT_EQ(find(QStringLiteral("queueRecall"))->isEnabled(), false);

    press(QStringLiteral("queueNext"));
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 001"));
    press(QStringLiteral("queueReceived"));
    EXPECT_FALSE(shown(QStringLiteral("queueReceived")));
    press(QStringLiteral("queueRecall"));
    // After 1 was called and received, row 0 holds the first waiting ticket, number 2.
    press(QStringLiteral("queueCallTicket_0"));
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 002"));
    press(QStringLiteral("queueAbsent"));
    QString prefix;
    callNumber(QStringLiteral(" 3 "), true, &prefix);
    EXPECT_EQ(prefix, QStringLiteral("A "));
    // Outside 1..999, not a number, or cancelled: nothing is sent and nothing said.
    callNumber(QStringLiteral("0"));
    callNumber(QStringLiteral("1000"));
    callNumber(QStringLiteral("trois"));
    callNumber(QStringLiteral("5"), false);
    QString question;
    resetQueue(false, &question);
    EXPECT_EQ(question.simplified(),
              QStringLiteral("La file A repart de 001 (elle repart aussi toute seule chaque "
                             "matin)."));
    resetQueue(true);

    const QList<QByteArray> expected = {
        R"({"action":"next","queue":"A","desk":"Guichet 1"})",
        R"({"action":"done","queue":"A","number":1})",
        R"({"action":"recall","desk":"Guichet 1"})",
        R"({"action":"call","queue":"A","desk":"Guichet 1","number":2})",
        R"({"action":"absent","queue":"A","number":2})",
        R"({"action":"call","queue":"A","desk":"Guichet 1","number":3})",
        R"({"action":"reset","queue":"A"})",
    };
    EXPECT_EQ(posted(), expected);
    // No action left an error behind.
    EXPECT_TRUE(screen()->errorText().isEmpty());
}

// Each case sets the GET reply and, optionally, remembered [queue, desk], then checks the console.
// Worked: with no config, the "" key holds the numbers, last 41 gives next 042, and 1500 waiting
// read "1 500" with a narrow no-break space; one queue and one desk are forced over the restored A
// and Guichet 9, " Caisse " shows trimmed, and last 999 gives next C 001.
TEST_F(QueueAgentScreenTest, ShowsThePlayersStateAsItComes)
{
    const Json called = Json{{"queue", "A"},  {"number", 7},     {"status", "called"},
                             {"label", "A7"}, {"name", " Léa "}, {"service", "Passeports"}};
    const Json numberless = Json{
        {"queue", "A"}, {"number", "8"}, {"status", "waiting"}, {"label", "A8"}, {"createdMs", 5}};
    Json longHistory = Json::array();
    for (int n = 1; n <= 10; ++n) {
        longHistory.push_back(n == 3 ? Json{{"queue", "A"}, {"desk", "Guichet 1"}}
                                     : Json{{"queue", "A"}, {"number", n}, {"desk", "Guichet 1"}});
    }
    const Json twoQueues = Json::array(
        {Json{{"letter", "a"}, {"name", "Accueil"}}, Json{{"letter", "B"}, {"name", ""}}});
    const Json twoDesks = Json::array({Json{{"name", "Guichet 1"}}, Json{{"name", "Guichet 2"}}});
    struct Case
    {
        const char *what;
        Json reply;
        // Written to preferences before open; nullopt leaves the key empty.
        std::optional<QStringList> restored;
        QString title;
        // Whether the queueNoConfig note is shown.
        bool amber;
        bool deskPicker;
        QStringList chips;
        QString current;
        QString nextTitle;
        QString nextNumber;
        bool nextEnabled;
        bool received;
        // Count of consecutive queueHistoryRow_<n> widgets from 0.
        int historyRows;
        QString waitingCount;
    };
    const QList<Case> cases = {
        {"no queues and no desks: numbers without a letter, grouped by thousands",
         Json{{"last", Json{{"", 41}}}, {"waiting", Json{{"", 1500}}}},
         std::nullopt,
         QStringLiteral("Guichet de file d'attente"),
         true,
         false,
         {},
         QStringLiteral("—"),
         QStringLiteral("Appeler le suivant"),
         QStringLiteral("042"),
         true,
         false,
         0,
         QStringLiteral("1\u202F500 personnes en attente")},
        {"one queue, one desk: both forced, no choice offered",
         Json{{"config", Json{{"queues", Json::array({Json{{"letter", "C"}}})},
                              {"desks", Json::array({Json{{"name", " Caisse "}}})}}},
              {"last", Json{{"C", 999}}},
              {"waiting", Json{{"C", 1}}}},
         QStringList{QStringLiteral("A"), QStringLiteral("Guichet 9")},
         QStringLiteral("Caisse"),
         false,
         false,
         {},
         QStringLiteral("—"),
         QStringLiteral("Appeler le suivant"),
         QStringLiteral("C 001"),
         true,
         false,
         0,
         QStringLiteral("1 personne en attente")},
        {"restored desk kept when the player lists no desk",
         Json{{"config", Json{{"queues", twoQueues}}}, {"waiting", Json{{"B", 2}}}},
         QStringList{QStringLiteral("B"), QStringLiteral("Bureau 4")},
         QStringLiteral("Bureau 4"),
         false,
         false,
         {QStringLiteral("a · Accueil"), QStringLiteral("B")},
         QStringLiteral("—"),
         QStringLiteral("Appeler le suivant"),
         QStringLiteral("B 001"),
         true,
         false,
         0,
         QStringLiteral("2 personnes en attente")},
        {"ticket mode, nobody waiting; the call of this desk, its ticket called",
         Json{{"config", Json{{"queues", twoQueues}, {"desks", twoDesks}}},
              {"tickets", Json::array({called})},
              {"history",
               Json::array({Json{{"queue", "B"}, {"number", 2}, {"desk", "Guichet 2"}},
                            Json{{"queue", "A"}, {"number", 7}, {"desk", "Guichet 1"}}})}},
         QStringList{QStringLiteral("A"), QString()},
         QStringLiteral("Guichet 1"),
         false,
         true,
         {QStringLiteral("a · Accueil"), QStringLiteral("B")},
         QStringLiteral("A 007"),
         QStringLiteral("Personne en attente"),
         QStringLiteral("—"),
         false,
         true,
         2,
         QStringLiteral("<none>")},
        {"history without tickets: no Reçu; at most 8 rows",
         Json{{"config", Json{{"queues", twoQueues}, {"desks", twoDesks}}},
              {"history", longHistory},
              {"tickets", Json::array({numberless})}},
         std::nullopt,
         QStringLiteral("Guichet 1"),
         false,
         true,
         {QStringLiteral("a · Accueil"), QStringLiteral("B")},
         QStringLiteral("A 001"),
         QStringLiteral("Appeler le suivant"),
         QStringLiteral("A8"),
         true,
         false,
         7,
         QStringLiteral("<none>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::MemoryPreferences &preferences = test::fakePreferences(*services);
        // Cleared before each case so choices do not carry from one case into the next.
        preferences.remove(QueueAgent::preferencesKey(device.id));
        if (c.restored)
            preferences.setStringList(QueueAgent::preferencesKey(device.id), *c.restored);
        // The reply is set before open, so the console's first read gets it.
        player.setReply("GET", kRoute, FakeReply::json(c.reply));
        open();
        EXPECT_EQ(find<AppBar>(QString())->titleLabel()->text(), c.title);
        EXPECT_EQ(shown(QStringLiteral("queueNoConfig")), c.amber);
        EXPECT_EQ(shown(QStringLiteral("queueDesk")), c.deskPicker);
        QStringList chips;
        for (ChoiceChip *chip : pushed->findChildren<ChoiceChip *>())
            chips << chip->text();
        EXPECT_EQ(chips, c.chips);
        EXPECT_EQ(text(QStringLiteral("queueCurrent")), c.current);
        EXPECT_EQ(text(QStringLiteral("queueNextTitle")), c.nextTitle);
        EXPECT_EQ(text(QStringLiteral("queueNextNumber")), c.nextNumber);
        EXPECT_EQ(find(QStringLiteral("queueNext"))->isEnabled(), c.nextEnabled);
        EXPECT_TRUE(find(QStringLiteral("queueCallNumber"))->isEnabled());
        EXPECT_EQ(shown(QStringLiteral("queueReceived")), c.received);
        EXPECT_EQ(shown(QStringLiteral("queueAbsent")), c.received);
        EXPECT_EQ(find<QLabel>(QStringLiteral("queueHistoryHeading"))->text(),
                  QStringLiteral("Derniers appels"));
        int rows = 0;
        // Counts history rows up to the first missing index.
        while (find<QWidget>(QStringLiteral("queueHistoryRow_%1").arg(rows)))
            ++rows;
        EXPECT_EQ(rows, c.historyRows);
        // Grey lines keep a number and its word together.
        EXPECT_EQ(text(QStringLiteral("queueWaitingCount")).replace(QChar(0xA0), u' '),
                  c.waitingCount);
        // Corrections of the queue and desk are the player's, not the agent's choice.
        EXPECT_EQ(preferences.getStringList(QueueAgent::preferencesKey(device.id)), c.restored);
    }
    // The called ticket's visitor under the current number; a waiting ticket without a number
    // cannot be called from its row.
    player.setReply(
        "GET", kRoute,
        FakeReply::json(Json{{"tickets", Json::array({called, numberless})},
                             {"history", Json::array({Json{{"queue", "A"}, {"number", 7}}})}}));
    // Reopens to read the new reply: the called ticket's " Léa " is shown trimmed and joined to
    // her service with " · ".
    reopen();
    EXPECT_EQ(text(QStringLiteral("queueCurrentDetails")), QStringLiteral("Léa · Passeports"));
}

TEST_F(QueueAgentScreenTest, AWaitingTicketWithoutANumberCannotBeCalled)
{
    // One configured queue A with two waiting tickets, the first without a number.
    player.setReply(
        "GET", kRoute,
        FakeReply::json(Json{
            {"config", Json{{"queues", Json::array({Json{{"letter", "A"}}})}}},
            {"tickets",
             Json::array(
                 {Json{{"queue", "A"}, {"status", "waiting"}, {"label", "A?"}},
                  Json{{"queue", "A"}, {"number", 4}, {"status", "waiting"}, {"label", "A4"}}})}}));
    open();
    // The heading counts both tickets, the numberless one included.
    EXPECT_EQ(text(QStringLiteral("queueWaitingHeading")),
              QStringLiteral("En attente (2) — premier arrivé en haut"));
    // The numberless ticket keeps its row but its call button is disabled.
    EXPECT_FALSE(find(QStringLiteral("queueCallTicket_0"))->isEnabled());
    EXPECT_TRUE(find(QStringLiteral("queueCallTicket_1"))->isEnabled());
    // With one queue, the reset speaks of the numbers, not of a queue.
    QString question;
    resetQueue(false, &question);
    EXPECT_EQ(question.simplified(),
              QStringLiteral("Les numéros repartent de 001 (ils repartent aussi tout seuls "
                             "chaque matin)."));
    // The reset was cancelled, so nothing was posted.
    EXPECT_TRUE(posted().isEmpty());
}

// Opening records this player's id as the last queue device. Each choice writes [queue, desk]
// under a key built from the device id, and after reopen both come back. The fake player's default
// state is expected to offer a second desk and a queue B; picking Guichet 2 also becomes the
// console's title.
TEST_F(QueueAgentScreenTest, RemembersTheChoicesOfEachPlayer)
{
    open();
    EXPECT_EQ(test::fakePreferences(*services).getString(LocalStore::lastQueueDeviceKey),
              QStringLiteral("p1"));
    EXPECT_EQ(remembered(), QStringList{QStringLiteral("<none>")});
    auto *desk = find<QComboBox>(QStringLiteral("queueDesk"));
    ASSERT_NE(desk, nullptr);
    // Emits activated as a user's pick would, since setting the index alone does not emit it.
    emit desk->activated(1);
    EXPECT_EQ(remembered(), (QStringList{QStringLiteral("A"), QStringLiteral("Guichet 2")}));
    find<ChoiceChip>(QStringLiteral("queueChip_B"))->click();
    EXPECT_EQ(remembered(), (QStringList{QStringLiteral("B"), QStringLiteral("Guichet 2")}));
    EXPECT_TRUE(find<ChoiceChip>(QStringLiteral("queueChip_B"))->isSelected());
    EXPECT_EQ(find<AppBar>(QString())->titleLabel()->text(), QStringLiteral("Guichet 2"));

    reopen();
    EXPECT_EQ(screen()->queue(), QStringLiteral("B"));
    EXPECT_EQ(screen()->desk(), QStringLiteral("Guichet 2"));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("queueDesk"))->currentText(),
              QStringLiteral("Guichet 2"));
    // Queue B has no ticket: the desk calls the numbers of a ticket roll.
    EXPECT_EQ(text(QStringLiteral("queueNextNumber")), QStringLiteral("B 001"));
    press(QStringLiteral("queueNext"));
    EXPECT_EQ(posted(), QList<QByteArray>{R"({"action":"next","queue":"B","desk":"Guichet 2"})"});
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("B 001"));
    EXPECT_EQ(text(QStringLiteral("queueNextNumber")), QStringLiteral("B 002"));
}

TEST_F(QueueAgentScreenTest, AFailingPreferencesStoreStillLetsTheAgentWork)
{
    // Every preference read and write fails with this message; the console must still open, switch
    // queue and post with the choices it holds in memory, the desk staying Guichet 1.
    test::fakePreferences(*services).failure = QStringLiteral("Disque plein");
    open();
    ASSERT_NE(screen()->state(), nullptr);
    EXPECT_EQ(screen()->queue(), QStringLiteral("A"));
    find<ChoiceChip>(QStringLiteral("queueChip_B"))->click();
    EXPECT_EQ(screen()->queue(), QStringLiteral("B"));
    press(QStringLiteral("queueNext"));
    EXPECT_EQ(posted(), QList<QByteArray>{R"({"action":"next","queue":"B","desk":"Guichet 1"})"});
}

TEST_F(QueueAgentScreenTest, APlayerWithoutTheQueueSaysSoAndOffersAnotherOne)
{
    // A 404 on the read is what makes the console say the player lacks the queue.
    player.setReply("GET", kRoute, FakeReply::json({{"message", "x"}}, 404));
    QueueAgentScreen::serve(dialogs, *services, 60s);
    // The outer optional tells a console still open from one that finished; the inner one tells
    // "switch" (true) from leaving with nothing (nullopt).
    std::optional<std::optional<bool>> outcome;
    auto run = [&]() -> QCoro::Task<> {
        // queueConsole runs inside a coroutine so the test can keep driving the console while it
        // is awaited.
        outcome = co_await dialogs.queueConsole(stack->currentWidget(), device, true);
    };
    auto task = run();
    // The console is pushed from the awaited call, so it is waited for and then adopted as pushed.
    ASSERT_EVENTUALLY(qobject_cast<QueueAgentScreen *>(stack->top()), 5000);
    pushed = stack->top();
    waitIdle();
    EXPECT_EQ(text(QStringLiteral("queueError")),
              QStringLiteral("Cet écran n’a pas encore la file d’attente : mettez à jour le "
                             "Player."));
    EXPECT_EQ(find(QStringLiteral("queueNext")), nullptr);
    press(QStringLiteral("queueSwitch"));
    ASSERT_EVENTUALLY(outcome.has_value(), 5000);
    // Switch completes the wait with true.
    EXPECT_EQ(*outcome, std::optional<bool>(true));

    // Leaving by the back arrow completes with nothing; without a way to switch, none is offered.
    player.clearReply("GET", kRoute);
    outcome.reset();
    auto again = [&]() -> QCoro::Task<> {
        outcome = co_await dialogs.queueConsole(stack->currentWidget(), device, false);
    };
    auto second = again();
    ASSERT_EVENTUALLY(qobject_cast<QueueAgentScreen *>(stack->top()), 5000);
    pushed = stack->top();
    waitIdle();
    // canSwitch false: no Switch button is offered.
    EXPECT_EQ(find(QStringLiteral("queueSwitch")), nullptr);
    // Popping the console, as the back arrow does, completes with nothing.
    stack->pop();
    ASSERT_EVENTUALLY(outcome.has_value(), 5000);
    EXPECT_EQ(*outcome, std::nullopt);
}

// A slow POST (300 ms) keeps the first action running: every action button is disabled, and a
// recall sent straight through send() posts nothing, so one POST in all. Then a slow refresh in
// flight leaves the console not busy, and Next still posts.
TEST_F(QueueAgentScreenTest, AnActionWhileAnotherRunsSendsNothing)
{
    player.addTicket(QStringLiteral("A"));
    open();
    FakeReply slow = FakeReply::json(player.queueState());
    slow.delayMs = 300;
    player.setReply("POST", kRoute, slow);
    find(QStringLiteral("queueNext"))->click();
    for (const char *name : {"queueNext", "queueCallNumber", "queueCallTicket_0", "queueReset"})
        EXPECT_FALSE(find(QString::fromLatin1(name))->isEnabled()) << name;
    // Calls send directly, bypassing the disabled buttons.
    QMetaObject::invokeMethod(screen(),
                              [this] { screen()->send(QueueRequest::recall(QString())); });
    waitIdle();
    ASSERT_TRUE(player.waitUntilIdle());
    EXPECT_EQ(posted().size(), 1);

    // A refresh in flight does not hold the agent back.
    FakeReply slowRead = FakeReply::json(player.queueState());
    slowRead.delayMs = 300;
    player.setReply("GET", kRoute, slowRead);
    player.clearReply("POST", kRoute);
    QMetaObject::invokeMethod(screen(), [this] { screen()->send(std::nullopt, true); });
    // Waits until the slow read has reached the player before checking isBusy, so the check runs
    // while it is still in flight.
    ASSERT_TRUE(player.waitForRequestCount(player.requestCount() + 1));
    EXPECT_FALSE(screen()->isBusy());
    press(QStringLiteral("queueNext"));
    ASSERT_TRUE(player.waitUntilIdle());
    EXPECT_EQ(posted().size(), 2);
}

// A refresh that the player serves before the agent's action must not show the state from
// before the action once the action has answered.
TEST_F(QueueAgentScreenTest, ASlowActionIsNotOvertakenByARefresh)
{
    // A 20 ms refresh period makes refreshes likely while the 400 ms action is out.
    player.addTicket(QStringLiteral("A"));
    open(false, 20ms);
    // Until it has answered the action, the player serves refreshes with the state from before
    // it; the action's own answer, and every refresh after it, show the call.
    const Json before = player.queueState();
    Json after = before;
    after["history"] = Json::array({Json{{"queue", "A"}, {"number", 1}, {"desk", "Guichet 1"}}});
    player.setReply("GET", kRoute, FakeReply::json(before));
    FakeReply slow = FakeReply::json(after);
    slow.delayMs = 400;
    player.setReply("POST", kRoute, slow);
    int actionAt = -1;
    int refreshesDuringAction = 0;
    // Goes before the values its connections use.
    QObject watch;
    // Counts GETs started after the POST started and before it answered; when the POST answers,
    // the GET reply switches to the after state.
    QObject::connect(&player, &test::FakePlayer::requestStarted, &watch, [&](int index) {
        if (player.requests().at(index).method == "POST")
            actionAt = index;
        else if (actionAt >= 0)
            ++refreshesDuringAction;
    });
    QObject::connect(&player, &test::FakePlayer::requestAnswered, &watch, [&](int index) {
        if (index != actionAt) return;
        actionAt = -1;
        player.setReply("GET", kRoute, FakeReply::json(after));
    });
    find(QStringLiteral("queueNext"))->click();
    ASSERT_EVENTUALLY(!screen()->isBusy(), 10000);
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 001"));
    // No refresh was sent while the action was out, so none could bring back the before state.
    EXPECT_EQ(refreshesDuringAction, 0);
    // The refreshes go on once the action has answered.
    const int answered = player.requestCount();
    ASSERT_EVENTUALLY(player.answeredCount() >= answered + 2, 5000);
    test::runQueuedEvents();
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 001"));
    EXPECT_EQ(posted().size(), 1);
}

// A refresh sent before an action and answered after it is older: it never replaces the
// action's state.
TEST_F(QueueAgentScreenTest, AnOlderRefreshNeverReplacesANewerReply)
{
    // A read delayed 400 ms is started first, then Next. Next's reply shows A 001; when the stale
    // read answers afterwards, A 001 must still be shown.
    player.addTicket(QStringLiteral("A"));
    open();
    FakeReply stale = FakeReply::json(player.queueState());
    stale.delayMs = 400;
    player.setReply("GET", kRoute, stale);
    QMetaObject::invokeMethod(screen(), [this] { screen()->send(std::nullopt, true); });
    ASSERT_TRUE(player.waitForRequestCount(player.requestCount() + 1));
    press(QStringLiteral("queueNext"));
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 001"));
    ASSERT_TRUE(player.waitUntilIdle());
    // Every request was answered, so the stale read did come back and was set aside.
    EXPECT_EQ(player.answeredCount(), player.requestCount());
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 001"));
}

// Thousands of tickets, queues or desks: only the rows in view exist, the choices offered are
// bounded and say so, and a refresh updates the console in place.
TEST_F(QueueAgentScreenTest, ALargeQueueMakesOnlyWhatIsInViewAndRefreshesInPlace)
{
    // 40 queues, 300 desks and 2000 waiting tickets. Only some rows are built (more than 0, fewer
    // than 200 of the 2000 names exist); chips and desks are capped at kMostQueueChips and
    // kMostDesks with notes giving the totals. After a refresh, Next, the first row and chip A are
    // the same widgets as before, so the console updates in place.
    Json queues = Json::array();
    for (int i = 0; i < 40; ++i)
        queues.push_back(Json{{"letter", i == 0 ? std::string("A") : test::numbered("Q", i)}});
    Json desks = Json::array();
    for (int i = 0; i < 300; ++i)
        desks.push_back(Json{{"name", "Guichet " + std::to_string(i + 1)}});
    Json tickets = Json::array();
    for (int i = 1; i <= 2000; ++i) {
        tickets.push_back(Json{{"queue", "A"},
                               {"number", i},
                               {"status", "waiting"},
                               {"label", test::numbered("A", i)},
                               {"createdMs", 1700000000000LL + i}});
    }
    player.setReply("GET", kRoute,
                    FakeReply::json(Json{{"config", Json{{"queues", queues}, {"desks", desks}}},
                                         {"tickets", tickets}}));
    open();
    EXPECT_EQ(text(QStringLiteral("queueWaitingHeading")),
              QStringLiteral("En attente (2\u202f000) — premier arrivé en haut"));
    const auto rowsMade = [this] {
        int made = 0;
        for (int i = 0; i < 2000; ++i)
            made += find<QWidget>(QStringLiteral("queueWaitingRow_%1").arg(i)) != nullptr;
        return made;
    };
    EXPECT_GT(rowsMade(), 0);
    EXPECT_LT(rowsMade(), 200);
    EXPECT_EQ(pushed->findChildren<ChoiceChip *>().size(), QueueAgentScreen::kMostQueueChips);
    EXPECT_EQ(text(QStringLiteral("queueChipsMore")),
              QStringLiteral("Seules les 26 premières files sont proposées (40 en tout)."));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("queueDesk"))->count(), QueueAgentScreen::kMostDesks);
    EXPECT_EQ(text(QStringLiteral("queueDeskMore")),
              QStringLiteral("Seuls les 100 premiers guichets sont proposés (300 en tout)."));

    QWidget *next = find(QStringLiteral("queueNext"));
    QWidget *firstRow = find<QWidget>(QStringLiteral("queueWaitingRow_0"));
    QWidget *chip = find<ChoiceChip>(QStringLiteral("queueChip_A"));
    QMetaObject::invokeMethod(screen(), [this] { screen()->send(std::nullopt, true); });
    ASSERT_TRUE(player.waitUntilIdle());
    test::runQueuedEvents();
    EXPECT_EQ(find(QStringLiteral("queueNext")), next);
    EXPECT_EQ(find<QWidget>(QStringLiteral("queueWaitingRow_0")), firstRow);
    EXPECT_EQ(find<ChoiceChip>(QStringLiteral("queueChip_A")), chip);
}

// A player gone wrong lists hundreds of thousands of entries under "tickets": those that are not
// tickets are skipped, and past the tickets the console keeps, it says how many it leaves out.
TEST_F(QueueAgentScreenTest, AHugeTicketListShowsWhatItHolds)
{
    // Bare numbers (7) are mixed into "tickets" around one called ticket and some waiting ones
    // whose createdMs falls as n rises. Worked: with 3 waiting, created 999998, 999997 and 999996,
    // number 4 came first, so next is A4 and nothing is left out. With most + 5 waiting, 1 + most
    // + 5 = most + 6 tickets are sent; the called one and most - 1 waiting are kept, the last kept
    // being number most, the earliest created of those.
    struct Case
    {
        const char *what;
        // c.numbers / 2 go before the tickets and the rest after.
        int numbers; // entries that are numbers, half before the tickets and half after
        int waiting; // waiting tickets after the called one
        QString heading;
        QString next;
        QString more;
    };
    const int most = int(QueueState::kMostTickets);
    const QList<Case> cases = {
        {"numbers among a few tickets", 300000, 3,
         QStringLiteral("En attente (3) — premier arrivé en haut"), QStringLiteral("A4"),
         QStringLiteral("<none>")},
        {"more tickets than kept", 10, most + 5,
         QStringLiteral("En attente (%1) — premier arrivé en haut").arg(frenchInteger(most - 1)),
         QStringLiteral("A%1").arg(most),
         QStringLiteral("L’écran a envoyé %1 tickets : seuls les %2 premiers sont lus ici.")
             .arg(frenchInteger(most + 6))
             .arg(frenchInteger(most))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray reply = R"({"config":{"queues":[{"letter":"A"}],"desks":[{"name":"G1"}]},)"
                           R"("history":[{"queue":"A","number":1,"desk":"G1"}],"tickets":[)";
        // Appends count entries of 7, each with its trailing comma.
        const auto numbers = [&](int count) {
            for (int i = 0; i < count; ++i)
                reply += "7,";
        };
        numbers(c.numbers / 2);
        reply += R"({"queue":"A","number":1,"status":"called","name":"Léa"},)";
        // Each later one taken earlier: the first waiting is the last ticket kept.
        for (int n = 2; n < 2 + c.waiting; ++n) {
            reply += R"({"queue":"A","number":)" + QByteArray::number(n) +
                     R"(,"status":"waiting","label":"A)" + QByteArray::number(n) +
                     R"(","createdMs":)" + QByteArray::number(1000000 - n) + "},";
        }
        numbers(c.numbers - c.numbers / 2);
        // Removes the last entry's trailing comma before the array is closed.
        reply.chop(1);
        reply += "]}";
        player.setReply("GET", kRoute, FakeReply::raw(reply));
        open();
        EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 001"));
        EXPECT_EQ(text(QStringLiteral("queueCurrentDetails")), QStringLiteral("Léa"));
        EXPECT_TRUE(shown(QStringLiteral("queueReceived")));
        EXPECT_EQ(text(QStringLiteral("queueWaitingHeading")), c.heading);
        EXPECT_EQ(text(QStringLiteral("queueNextNumber")), c.next);
        EXPECT_EQ(text(QStringLiteral("queueTicketsMore")), c.more);
        // The console is deleted each round so the next open reads the new reply.
        delete pushed.data();
        test::runQueuedEvents();
    }
}

// A player gone wrong sends a history, or counts of queues, many times longer than a waiting
// room has: the console reads their first entries, and says how many it leaves out.
TEST_F(QueueAgentScreenTest, APlayerGoneWrongIsReadInPartAndSaysSo)
{
    // The caps the state applies, turned into the French numbers the notes show.
    const qsizetype calls = QueueState::kMostCalls, counts = QueueState::kMostCounts;
    const QString sent = frenchInteger(1500), callsKept = frenchInteger(calls),
                  countsKept = frenchInteger(counts);
    struct Case
    {
        const char *what;
        QByteArray parts; // after the config
        QString historyMore;
        QString waitingMore;
        QString lastMore;
        QString current;
        QString next;
        QString waitingCount;
    };
    const QString none = QStringLiteral("<none>");
    // Worked: the history is one real call and 1499 empty objects, 1500 entries; current is A 007
    // from the real call. The waiting counts and the last numbers each list A plus 1499 other
    // keys, 1500 in all; A's 1500 waiting show as the count and last 41 gives next A 042.
    const QList<Case> cases = {
        {"a history of empty objects after the call",
         R"("history":[{"queue":"A","number":7,"desk":"G1"},)" + test::repeated("{}", 1500 - 1) +
             "]",
         QStringLiteral("L’écran a envoyé %1 appels : seuls les %2 plus récents sont lus ici.")
             .arg(sent, callsKept),
         none, none, QStringLiteral("A 007"), QStringLiteral("A 001"), none},
        {"waiting counts of many queues",
         R"("waiting":{"A":1500,)" + test::numberedKeys(1500 - 1, "2") + "}", none,
         QStringLiteral(
             "L’écran a envoyé l’attente de %1 files : seules les %2 premières sont lues ici.")
             .arg(sent, countsKept),
         none, QStringLiteral("—"), QStringLiteral("A 001"),
         QStringLiteral("%1 personnes en attente").arg(sent)},
        {"last numbers of many queues",
         R"("last":{"A":41,)" + test::numberedKeys(1500 - 1, "2") + "}", none, none,
         QStringLiteral("L’écran a envoyé le dernier numéro de %1 files : seules les %2 "
                        "premières sont lues ici.")
             .arg(sent, countsKept),
         QStringLiteral("—"), QStringLiteral("A 042"), none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        player.setReply("GET", kRoute,
                        FakeReply::raw(R"({"config":{"queues":[{"letter":"A"}],)"
                                       R"("desks":[{"name":"G1"}]},)" +
                                       c.parts + "}"));
        open();
        EXPECT_EQ(text(QStringLiteral("queueHistoryMore")), c.historyMore);
        EXPECT_EQ(text(QStringLiteral("queueWaitingMore")), c.waitingMore);
        EXPECT_EQ(text(QStringLiteral("queueLastMore")), c.lastMore);
        EXPECT_EQ(text(QStringLiteral("queueTicketsMore")), none);
        EXPECT_EQ(text(QStringLiteral("queueCurrent")), c.current);
        EXPECT_EQ(text(QStringLiteral("queueNextNumber")), c.next);
        EXPECT_EQ(text(QStringLiteral("queueWaitingCount")).replace(QChar(0xA0), u' '),
                  c.waitingCount);
        delete pushed.data();
        test::runQueuedEvents();
    }

    // Queues and desks past those the state keeps are counted in what the console offers.
    const qsizetype listed = QueueState::kMostListed;
    player.setReply("GET", kRoute,
                    FakeReply::raw(R"({"config":{"queues":[{"letter":"A"},)" +
                                   test::repeated(R"({"letter":"B"})", listed + 499) +
                                   R"(],"desks":[)" + test::repeated(R"({"name":"G"})", 1500) +
                                   "]}}"));
    open();
    EXPECT_EQ(text(QStringLiteral("queueChipsMore")),
              QStringLiteral("Seules les 26 premières files sont proposées (%1 en tout).")
                  .arg(frenchInteger(listed + 500)));
    EXPECT_EQ(
        text(QStringLiteral("queueDeskMore")),
        QStringLiteral("Seuls les 100 premiers guichets sont proposés (%1 en tout).").arg(sent));
}

// Visitors' names, ticket labels, desks and the player's messages are shown without the
// controls that would turn them around or hide part of them, and cut with "…" where long.
TEST_F(QueueAgentScreenTest, PlayerTextsShowWithoutInvisibleControlsAndCutVisibly)
{
    // U+202E is placed inside a visitor's name, a desk, a ticket label and the player's error
    // message; each must show with it removed. A long name of thirty "Dupont " and "Martin", 216
    // characters, must be cut to 120 or fewer, ending "Dupont…", with the whole name as tooltip.
    const QString rlo = QString(QChar(0x202E));
    const std::string tricky =
        (QStringLiteral("Léa ") + rlo + QStringLiteral("gpj.exe")).toStdString();
    std::string longName;
    for (int i = 0; i < 30; ++i)
        longName += "Dupont ";
    longName += "Martin";
    player.setReply(
        "GET", kRoute,
        FakeReply::json(
            Json{{"tickets", Json::array({Json{{"queue", ""},
                                               {"number", 1},
                                               {"status", "called"},
                                               {"label", "1"},
                                               {"name", tricky}},
                                          Json{{"queue", ""},
                                               {"number", 2},
                                               {"status", "waiting"},
                                               {"label", (QStringLiteral("2") + rlo).toStdString()},
                                               {"name", tricky}},
                                          Json{{"queue", ""},
                                               {"number", 3},
                                               {"status", "called"},
                                               {"label", "3"},
                                               {"name", longName}}})},
                 {"history", Json::array({Json{{"queue", ""}, {"number", 1}, {"desk", tricky}},
                                          Json{{"queue", ""}, {"number", 3}, {"desk", "G"}}})}}));
    player.setReply(
        "POST", kRoute,
        FakeReply::json(
            {{"message", (QStringLiteral("Refusé ") + rlo + QStringLiteral("ici")).toStdString()}},
            400));
    open();
    // The POST reply is a 400, so Rappel fills queueError with the player's message.
    press(QStringLiteral("queueRecall"));
    const QString clean = QStringLiteral("Léa gpj.exe");
    const auto historyText = [this](int row, const char *part) {
        return find<QWidget>(QStringLiteral("queueHistoryRow_%1").arg(row))
            ->findChild<QLabel *>(QString::fromLatin1(part));
    };
    struct Shown
    {
        const char *what;
        QLabel *label;
        QString text;
    };
    const QList<Shown> shown = {
        {"current visitor", find<QLabel>(QStringLiteral("queueCurrentDetails")), clean},
        {"history visitor", historyText(0, "name"), clean},
        {"history desk", historyText(0, "desk"), clean},
        {"waiting label", find<QWidget>(QStringLiteral("queueWaitingRow_0"))->findChild<QLabel *>(),
         QStringLiteral("2")},
        {"player's message", find<QLabel>(QStringLiteral("queueError")),
         QStringLiteral("Refusé ici")},
    };
    for (const Shown &s : shown) {
        SCOPED_TRACE(s.what);
        ASSERT_NE(s.label, nullptr);
        EXPECT_EQ(s.label->text(), s.text);
    }
    // A long name is cut between two words and marked; the whole of it is the tooltip.
    QLabel *cut = historyText(1, "name");
    EXPECT_LE(cut->text().size(), 120);
    EXPECT_TRUE(cut->text().endsWith(QStringLiteral("Dupont…"))) << cut->text().toStdString();
    EXPECT_EQ(cut->toolTip(), QString::fromStdString(longName));
}

// The main button keeps its height under the application's style sheet, and lays its third line
// out at its own width: the wait, at the end, is not lost.
TEST_F(QueueAgentScreenTest, TheMainButtonHasItsHeightsAndItsWidthForTheDetails)
{
    // The application's style sheet is set on the window so heights are measured as the app draws
    // them.
    window.setStyleSheet(appStyleSheet());
    const QDateTime now = services->clock->now();
    // No queue in the config: the tickets of the queue without a letter are the ones shown.
    const Json waiting{{"queue", ""},
                       {"number", 4},
                       {"status", "waiting"},
                       {"label", "A4"},
                       {"name", "Marie Martin"},
                       {"service", "Passeport"},
                       {"createdMs", now.addSecs(-67 * 60).toMSecsSinceEpoch()}};
    struct Case
    {
        const char *what;
        Json reply;
        int height;
    };
    const QList<Case> cases = {
        {"a ticket roll: two lines", Json::object(), 136},
        {"a ticket waiting: three lines", Json{{"tickets", Json::array({waiting})}}, 156},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        player.setReply("GET", kRoute, FakeReply::json(c.reply));
        open();
        QPushButton *next = find(QStringLiteral("queueNext"));
        EXPECT_EQ(next->height(), c.height);
    }
    auto *details = find<ElidedLabel>(QStringLiteral("queueNextDetails"));
    ASSERT_NE(details, nullptr);
    // The details line is expected to be wider than half the button, not squeezed beside the other
    // lines.
    EXPECT_GT(details->width(), find(QStringLiteral("queueNext"))->width() / 2);
    EXPECT_FALSE(details->isElided()) << details->shownText().toStdString();
    EXPECT_TRUE(details->text().endsWith(QStringLiteral("attend depuis 1 h 07")));
}

// An action disables its own button while it runs: the keyboard stays on it, and Space never
// reaches the back arrow.
TEST_F(QueueAgentScreenTest, TheKeyboardStaysOnThePressedButton)
{
    // Three tickets; focus is put on Next and Space pressed twice, waiting after each. Focus must
    // come back to Next though the button is disabled while its action runs, and the console stays
    // on top of the stack, so no key reached the back arrow; two Next bodies are posted.
    for (int i = 0; i < 3; ++i)
        player.addTicket(QStringLiteral("A"));
    open();
    QApplication::setActiveWindow(&window);
    QPushButton *next = find(QStringLiteral("queueNext"));
    next->setFocus();
    ASSERT_TRUE(next->hasFocus());
    for (int call = 0; call < 2; ++call) {
        QTest::keyClick(next, Qt::Key_Space);
        waitIdle();
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    EXPECT_EQ(stack->top(), pushed.data());
    EXPECT_EQ(posted(),
              QList<QByteArray>(2, R"({"action":"next","queue":"A","desk":"Guichet 1"})"));
}

// Tab goes through the console in the order it is drawn: the desk, the queue chips, then the
// main call; also once a refresh has made the chips anew.
TEST_F(QueueAgentScreenTest, TabFollowsTheOrderOnScreen)
{
    // Run with queue A unnamed, then named "Consultations". The first run opens the console, the
    // second refreshes it so the chips are made anew; Tab from the desk must then reach chip A,
    // chip B and Next.
    const Json desks = Json::array({Json{{"name", "Guichet 1"}}, Json{{"name", "Guichet 2"}}});
    for (const char *name : {"", "Consultations"}) {
        SCOPED_TRACE(name);
        const Json queues =
            Json::array({Json{{"letter", "A"}, {"name", name}}, Json{{"letter", "B"}}});
        player.setReply(
            "GET", kRoute,
            FakeReply::json(Json{{"config", Json{{"queues", queues}, {"desks", desks}}}}));
        if (!pushed) {
            open();
        } else {
            // send(std::nullopt) asks for a read only; the chips are rebuilt from its reply.
            screen()->send(std::nullopt);
            waitIdle();
        }
        ASSERT_EQ(find<ChoiceChip>(QStringLiteral("queueChip_A"))
                      ->text()
                      .contains(QStringLiteral("Consultations")),
                  *name != '\0');
        QApplication::setActiveWindow(&window);
        find<QComboBox>(QStringLiteral("queueDesk"))->setFocus();
        QStringList order;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(order, (QStringList{QStringLiteral("queueChip_A"), QStringLiteral("queueChip_B"),
                                      QStringLiteral("queueNext")}));
    }
}

// The controls keep their place while their neighbours come and go, and the second click of a
// double click is no second action.
TEST_F(QueueAgentScreenTest, ASecondClickAtTheSamePlaceStartsNoOtherAction)
{
    // The double-click interval is application-wide, so it is saved here and restored at the end.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    for (int i = 0; i < 4; ++i)
        player.addTicket(QStringLiteral("A"));
    open();
    press(QStringLiteral("queueNext"));
    // In turn on the same console. Without the double click's time, only the place kept stops
    // the second click; with it, a row that moved up is not called either.
    struct Step
    {
        const char *what;
        const char *first;
        int doubleClickMs;
        QByteArray body;
    };
    // Step one, interval 0: Absent hides after the first click, Next keeps its place, and the
    // second click at that point posts nothing more. Step two, interval 60000: the next row moves
    // up under the pointer, but the second click counts as a double click and calls nothing else.
    const QList<Step> steps = {
        {"Absent goes; the main button's place stays", "queueAbsent", 0,
         R"({"action":"absent","queue":"A","number":1})"},
        {"the next ticket's row comes under the pointer", "queueCallTicket_0", 60000,
         R"({"action":"call","queue":"A","desk":"Guichet 1","number":2})"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        const qsizetype before = posted().size();
        const QRect place = find(QStringLiteral("queueNext"))->geometry();
        QPushButton *first = find(QString::fromLatin1(step.first));
        ASSERT_NE(first, nullptr);
        // Clicks go to the window at this point, so the second click reaches whatever lies there
        // by then.
        const QPoint at = window.mapFromGlobal(first->mapToGlobal(first->rect().center()));
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(step.doubleClickMs);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        waitIdle();
        EXPECT_EQ(find(QStringLiteral("queueNext"))->geometry(), place);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        waitIdle();
        ASSERT_TRUE(player.waitUntilIdle());
        // Only the first click's body is posted in each step.
        EXPECT_EQ(posted().mid(before), QList<QByteArray>{step.body});
    }
    // Restores the interval saved above.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval);
}

// With a 300 ms POST, the spinner is hidden while idle, shows right after Next is clicked, and
// hides once the reply is in.
TEST_F(QueueAgentScreenTest, ASlowActionShowsItsWork)
{
    player.addTicket(QStringLiteral("A"));
    open();
    auto *busy = find<Spinner>(QStringLiteral("queueBusy"));
    ASSERT_NE(busy, nullptr);
    EXPECT_FALSE(busy->isVisible());
    FakeReply slow = FakeReply::json(player.queueState());
    slow.delayMs = 300;
    player.setReply("POST", kRoute, slow);
    find(QStringLiteral("queueNext"))->click();
    EXPECT_TRUE(busy->isVisible());
    waitIdle();
    EXPECT_FALSE(busy->isVisible());
}

} // namespace
} // namespace vp
