// The desk console driven as an agent would, against a fake player on loopback: what each action
// posts, what the console shows of the player's state, the choices remembered per player, and
// requests that overlap.
#include "app_services.h"
#include "support/eventually.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/memory_preferences.h"
#include "support/modal_answer.h"
#include "support/player_screen_test.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/choice_chip.h"
#include "ui/queue/queue_agent_screen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vp {
namespace {

using namespace std::chrono_literals;
using test::FakeReply;

// The same route serves the state on GET and takes actions on POST.
const QString kRoute = QStringLiteral("/queue");

class QueueAgentScreenTest : public test::PlayerScreenTest
{
  protected:
    // Builds the screen for the fixture's device, pushes it and waits for its first load. The 60 s
    // default keeps periodic refreshes out of the way; canSwitch controls whether the switch
    // button is offered.
    QueueAgentScreen *open(bool canSwitch = false, std::chrono::milliseconds refresh = 60s)
    {
        auto *screen = new QueueAgentScreen(*services, device, canSwitch, refresh);
        // find, text and screen all search in pushed, so it must point at the screen under test.
        pushed = screen;
        stack->push(screen);
        waitIdle();
        return screen;
    }

    void reopen()
    {
        // Deleting the screen and running queued events before opening again makes the new screen
        // read stored choices afresh.
        delete pushed.data();
        test::runQueuedEvents();
        open();
    }

    QueueAgentScreen *screen() const { return static_cast<QueueAgentScreen *>(pushed.data()); }

    void waitIdle() const
    {
        // Waits up to 10000 for no action or load to be running, then runs queued events so the
        // widgets show the reply.
        ASSERT_EVENTUALLY(!screen()->isBusy(), 10000);
        test::runQueuedEvents();
    }

    template <typename T = QPushButton> T *find(const QString &name) const
    {
        return pushed->findChild<T *>(name);
    }

    QString text(const QString &name) const
    {
        auto *label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Bodies posted to the queue, as sent.
    QList<QByteArray> posted() const
    {
        QList<QByteArray> bodies;
        for (const test::FakeRequest &r : player.requests()) {
            // GET refreshes are left out; bodies keep the order in which the player received them.
            if (r.method == "POST" && r.path == kRoute) bodies << r.body;
        }
        return bodies;
    }

    void press(const QString &name)
    {
        QPushButton *button = find(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        // A disabled button fails the test instead of being clicked without effect.
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        button->click();
        waitIdle();
    }

    // "Appeler un numéro", the number typed, then "Appeler" (or "Annuler" when `call` is false).
    void callNumber(const QString &typed, bool call = true, QString *prefix = nullptr)
    {
        // The handler is set before the press because the modal dialog blocks until it is
        // answered. It records the prefix shown beside the field, types the text and clicks the
        // button with the wanted label.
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
        // The dialog must be gone before the next step opens another one.
        ASSERT_TRUE(test::waitForNoDialog());
        waitIdle();
    }

    void resetQueue(bool confirm, QString *question = nullptr)
    {
        // Like callNumber but for the reset confirmation; the question text is captured for
        // checking.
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
            .getStringList(QueueAgentScreen::preferencesKey(device.id))
            .value_or(QStringList{QStringLiteral("<none>")});
    }
};

TEST_F(QueueAgentScreenTest, EachActionPostsItsBodyInOrder)
{
    // Three tickets in queue A; the first shows as "A1" before anything is called.
    for (int i = 0; i < 3; ++i)
        player.addTicket(QStringLiteral("A"));
    open();
    EXPECT_EQ(screen()->title(), QStringLiteral("Guichet 1"));
    EXPECT_EQ(find<AppBar>(QString())->titleLabel()->text(), QStringLiteral("Guichet 1"));
    EXPECT_EQ(text(QStringLiteral("queueNextNumber")), QStringLiteral("A1"));
    // Recall is disabled while nothing has been called.
    EXPECT_EQ(find(QStringLiteral("queueRecall"))->isEnabled(), false);

    press(QStringLiteral("queueNext"));
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 001"));
    press(QStringLiteral("queueReceived"));
    // After "Reçu" the current ticket is done, and the button is removed.
    EXPECT_EQ(find(QStringLiteral("queueReceived")), nullptr);
    press(QStringLiteral("queueRecall"));
    // Row 0 is the first waiting ticket, number 2 once number 1 is done.
    press(QStringLiteral("queueCallTicket_0"));
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 002"));
    press(QStringLiteral("queueAbsent"));
    QString prefix;
    // The spaces around 3 are trimmed, and the field shows "A " before it.
    callNumber(QStringLiteral(" 3 "), true, &prefix);
    EXPECT_EQ(prefix, QStringLiteral("A "));
    // Outside 1..999, not a number, or cancelled: nothing is sent and nothing said.
    callNumber(QStringLiteral("0"));
    callNumber(QStringLiteral("1000"));
    callNumber(QStringLiteral("trois"));
    callNumber(QStringLiteral("5"), false);
    QString question;
    // Cancelling posts nothing; only the confirmed reset below appears in the expected bodies.
    resetQueue(false, &question);
    EXPECT_EQ(question.simplified(),
              QStringLiteral("La file A repart de 001 (elle repart aussi toute seule chaque "
                             "matin)."));
    resetQueue(true);

    // done and absent carry no desk, and recall carries no queue; only one call with number 3
    // appears, so the four refused entries above sent nothing.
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
    EXPECT_TRUE(screen()->errorText().isEmpty());
}

TEST_F(QueueAgentScreenTest, ShowsThePlayersStateAsItComes)
{
    // The visitor's name is padded, and it is shown trimmed in "Léa · Passeports" at the end of
    // this test.
    const Json called = Json{{"queue", "A"},  {"number", 7},     {"status", "called"},
                             {"label", "A7"}, {"name", " Léa "}, {"service", "Passeports"}};
    // Its number is a string, so it counts as a ticket without a number: it is shown by its label
    // "A8" and cannot be called from its row.
    const Json numberless = Json{
        {"queue", "A"}, {"number", "8"}, {"status", "waiting"}, {"label", "A8"}, {"createdMs", 5}};
    Json longHistory = Json::array();
    // Ten calls for Guichet 1, the third without a number. Only 8 are kept before that one is
    // dropped, which leaves 7 rows. The first entry, A 001, becomes the current call.
    for (int n = 1; n <= 10; ++n) {
        longHistory.push_back(n == 3 ? Json{{"queue", "A"}, {"desk", "Guichet 1"}}
                                     : Json{{"queue", "A"}, {"number", n}, {"desk", "Guichet 1"}});
    }
    // Chips show "letter · name", or the letter alone when the name is empty; the lowercase letter
    // is kept as given.
    const Json twoQueues = Json::array(
        {Json{{"letter", "a"}, {"name", "Accueil"}}, Json{{"letter", "B"}, {"name", ""}}});
    // Two desks bring up the desk picker; with one or none there is no picker.
    const Json twoDesks = Json::array({Json{{"name", "Guichet 1"}}, Json{{"name", "Guichet 2"}}});
    struct Case
    {
        const char *what;
        Json reply;
        std::optional<QStringList> restored;
        QString title;
        bool amber;
        bool deskPicker;
        QStringList chips;
        QString current;
        QString nextTitle;
        QString nextNumber;
        bool nextEnabled;
        bool received;
        int historyRows;
        QString waitingCount;
    };
    const QList<Case> cases = {
        {"no queues and no desks: numbers without a letter",
         Json{{"last", Json{{"", 41}}}},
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
         QStringLiteral("<none>")},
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
        // Cleared for each case so that one case's stored choice cannot leak into the next.
        preferences.remove(QueueAgentScreen::preferencesKey(device.id));
        if (c.restored)
            preferences.setStringList(QueueAgentScreen::preferencesKey(device.id), *c.restored);
        player.setReply("GET", kRoute, FakeReply::json(c.reply));
        open();
        EXPECT_EQ(find<AppBar>(QString())->titleLabel()->text(), c.title);
        EXPECT_EQ(find<QLabel>(QStringLiteral("queueNoConfig")) != nullptr, c.amber);
        EXPECT_EQ(find<QComboBox>(QStringLiteral("queueDesk")) != nullptr, c.deskPicker);
        QStringList chips;
        for (ChoiceChip *chip : pushed->findChildren<ChoiceChip *>())
            chips << chip->text();
        EXPECT_EQ(chips, c.chips);
        EXPECT_EQ(text(QStringLiteral("queueCurrent")), c.current);
        EXPECT_EQ(text(QStringLiteral("queueNextTitle")), c.nextTitle);
        EXPECT_EQ(text(QStringLiteral("queueNextNumber")), c.nextNumber);
        EXPECT_EQ(find(QStringLiteral("queueNext"))->isEnabled(), c.nextEnabled);
        EXPECT_TRUE(find(QStringLiteral("queueCallNumber"))->isEnabled());
        EXPECT_EQ(find(QStringLiteral("queueReceived")) != nullptr, c.received);
        EXPECT_EQ(find(QStringLiteral("queueAbsent")) != nullptr, c.received);
        EXPECT_EQ(find<QLabel>(QStringLiteral("queueHistoryHeading"))->text(),
                  QStringLiteral("Derniers appels"));
        int rows = 0;
        // Rows are counted from index 0 up to the first missing one.
        while (find<QWidget>(QStringLiteral("queueHistoryRow_%1").arg(rows)))
            ++rows;
        EXPECT_EQ(rows, c.historyRows);
        // Grey lines keep a number and its word together.
        EXPECT_EQ(text(QStringLiteral("queueWaitingCount")).replace(QChar(0xA0), u' '),
                  c.waitingCount);
        // Corrections of the queue and desk are the player's, not the agent's choice.
        EXPECT_EQ(preferences.getStringList(QueueAgentScreen::preferencesKey(device.id)),
                  c.restored);
    }
    // The called ticket's visitor under the current number; a waiting ticket without a number
    // cannot be called from its row.
    player.setReply(
        "GET", kRoute,
        FakeReply::json(Json{{"tickets", Json::array({called, numberless})},
                             {"history", Json::array({Json{{"queue", "A"}, {"number", 7}}})}}));
    // Reopened so the screen loads this reply.
    reopen();
    EXPECT_EQ(text(QStringLiteral("queueCurrentDetails")), QStringLiteral("Léa · Passeports"));
}

TEST_F(QueueAgentScreenTest, AWaitingTicketWithoutANumberCannotBeCalled)
{
    player.setReply(
        "GET", kRoute,
        FakeReply::json(Json{
            {"config", Json{{"queues", Json::array({Json{{"letter", "A"}}})}}},
            {"tickets",
             Json::array(
                 {Json{{"queue", "A"}, {"status", "waiting"}, {"label", "A?"}},
                  Json{{"queue", "A"}, {"number", 4}, {"status", "waiting"}, {"label", "A4"}}})}}));
    open();
    // The count includes the ticket without a number.
    EXPECT_EQ(text(QStringLiteral("queueWaitingHeading")),
              QStringLiteral("En attente (2) — premier arrivé en haut"));
    EXPECT_FALSE(find(QStringLiteral("queueCallTicket_0"))->isEnabled());
    EXPECT_TRUE(find(QStringLiteral("queueCallTicket_1"))->isEnabled());
    // With one queue, the reset speaks of the numbers, not of a queue.
    QString question;
    resetQueue(false, &question);
    EXPECT_EQ(question.simplified(),
              QStringLiteral("Les numéros repartent de 001 (ils repartent aussi tout seuls "
                             "chaque matin)."));
    // The cancelled reset posted nothing.
    EXPECT_TRUE(posted().isEmpty());
}

TEST_F(QueueAgentScreenTest, RemembersTheChoicesOfEachPlayer)
{
    open();
    // Opening the console records this device as the last one used for the queue.
    EXPECT_EQ(test::fakePreferences(*services).getString(LocalStore::lastQueueDeviceKey),
              QStringLiteral("p1"));
    EXPECT_EQ(remembered(), QStringList{QStringLiteral("<none>")});
    auto *desk = find<QComboBox>(QStringLiteral("queueDesk"));
    ASSERT_NE(desk, nullptr);
    // activated, not a change of index, is what marks the user's own choice; index 1 is Guichet 2.
    emit desk->activated(1);
    // The stored list is queue then desk; the queue is still the default A.
    EXPECT_EQ(remembered(), (QStringList{QStringLiteral("A"), QStringLiteral("Guichet 2")}));
    find<ChoiceChip>(QStringLiteral("queueChip_B"))->click();
    EXPECT_EQ(remembered(), (QStringList{QStringLiteral("B"), QStringLiteral("Guichet 2")}));
    EXPECT_TRUE(find<ChoiceChip>(QStringLiteral("queueChip_B"))->isSelected());
    EXPECT_EQ(find<AppBar>(QString())->titleLabel()->text(), QStringLiteral("Guichet 2"));

    // After reopening, both choices come back from the stored list.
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
    // Setting failure makes the fake store fail; the screen must keep its choices in memory and
    // still send.
    test::fakePreferences(*services).failure = QStringLiteral("Disque plein");
    open();
    ASSERT_TRUE(screen()->state().has_value());
    EXPECT_EQ(screen()->queue(), QStringLiteral("A"));
    find<ChoiceChip>(QStringLiteral("queueChip_B"))->click();
    EXPECT_EQ(screen()->queue(), QStringLiteral("B"));
    press(QStringLiteral("queueNext"));
    EXPECT_EQ(posted(), QList<QByteArray>{R"({"action":"next","queue":"B","desk":"Guichet 1"})"});
}

TEST_F(QueueAgentScreenTest, APlayerWithoutTheQueueSaysSoAndOffersAnotherOne)
{
    player.setReply("GET", kRoute, FakeReply::json({{"message", "x"}}, 404));
    // Makes this screen answer dialogs.queueConsole. The outer optional marks completion and the
    // inner one holds the result.
    QueueAgentScreen::serve(dialogs, *services, 60s);
    std::optional<std::optional<bool>> outcome;
    auto run = [&]() -> QCoro::Task<> {
        // canSwitch is true here, so the switch button is offered.
        outcome = co_await dialogs.queueConsole(stack->currentWidget(), device, true);
    };
    auto task = run();
    ASSERT_EVENTUALLY(qobject_cast<QueueAgentScreen *>(stack->top()), 5000);
    pushed = stack->top();
    waitIdle();
    // A 404 on the state route means the player lacks the queue, so the error shows and Next is
    // absent.
    EXPECT_EQ(text(QStringLiteral("queueError")),
              QStringLiteral("Cet écran n’a pas encore la file d’attente : mettez à jour le "
                             "Player."));
    EXPECT_EQ(find(QStringLiteral("queueNext")), nullptr);
    press(QStringLiteral("queueSwitch"));
    ASSERT_EVENTUALLY(outcome.has_value(), 5000);
    // Switching completes with true.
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
    EXPECT_EQ(find(QStringLiteral("queueSwitch")), nullptr);
    stack->pop();
    ASSERT_EVENTUALLY(outcome.has_value(), 5000);
    EXPECT_EQ(*outcome, std::nullopt);
}

TEST_F(QueueAgentScreenTest, AnActionWhileAnotherRunsSendsNothing)
{
    player.addTicket(QStringLiteral("A"));
    open();
    FakeReply slow = FakeReply::json(player.queueState());
    // Holding the POST for 300 keeps the first action in flight while the checks below run.
    slow.delayMs = 300;
    player.setReply("POST", kRoute, slow);
    find(QStringLiteral("queueNext"))->click();
    for (const char *name : {"queueNext", "queueCallNumber", "queueCallTicket_0", "queueReset"})
        EXPECT_FALSE(find(QString::fromLatin1(name))->isEnabled()) << name;
    // Calls send directly, bypassing the disabled buttons; it must still send nothing while the
    // first action runs.
    QMetaObject::invokeMethod(screen(), [this] { screen()->send(Json{{"action", "recall"}}); });
    waitIdle();
    ASSERT_TRUE(player.waitUntilIdle());
    EXPECT_EQ(posted().size(), 1);

    // A refresh in flight does not hold the agent back.
    FakeReply slowRead = FakeReply::json(player.queueState());
    slowRead.delayMs = 300;
    player.setReply("GET", kRoute, slowRead);
    player.clearReply("POST", kRoute);
    // A send without a body and with true starts a refresh. Once its GET reaches the player, the
    // screen must not be busy, and Next must post.
    QMetaObject::invokeMethod(screen(), [this] { screen()->send(std::nullopt, true); });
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
    player.addTicket(QStringLiteral("A"));
    // Refreshes every 20 ms, so several would start during the 400 ms action unless the screen
    // holds them back.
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
    // Notes the index of the action's POST and counts the GETs that start while it is still
    // unanswered.
    QObject::connect(&player, &test::FakePlayer::requestStarted, &watch, [&](int index) {
        if (player.requests().at(index).method == "POST")
            actionAt = index;
        else if (actionAt >= 0)
            ++refreshesDuringAction;
    });
    // Once the action is answered, GETs serve the state after the call, as a real player would.
    QObject::connect(&player, &test::FakePlayer::requestAnswered, &watch, [&](int index) {
        if (index != actionAt) return;
        actionAt = -1;
        player.setReply("GET", kRoute, FakeReply::json(after));
    });
    find(QStringLiteral("queueNext"))->click();
    ASSERT_EVENTUALLY(!screen()->isBusy(), 10000);
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 001"));
    // No refresh started while the action ran.
    EXPECT_EQ(refreshesDuringAction, 0);
    // The refreshes go on once the action has answered.
    const int answered = player.requestCount();
    // Waits for two more answers, so at least one refresh after the action has been shown.
    ASSERT_EVENTUALLY(player.answeredCount() >= answered + 2, 5000);
    test::runQueuedEvents();
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 001"));
    EXPECT_EQ(posted().size(), 1);
}

// A refresh sent before an action and answered after it is older: it never replaces the
// action's state.
TEST_F(QueueAgentScreenTest, AnOlderRefreshNeverReplacesANewerReply)
{
    player.addTicket(QStringLiteral("A"));
    open();
    FakeReply stale = FakeReply::json(player.queueState());
    stale.delayMs = 400;
    // The GET is held for 400 ms and started before the action, so its answer arrives after the
    // action's.
    player.setReply("GET", kRoute, stale);
    QMetaObject::invokeMethod(screen(), [this] { screen()->send(std::nullopt, true); });
    ASSERT_TRUE(player.waitForRequestCount(player.requestCount() + 1));
    press(QStringLiteral("queueNext"));
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 001"));
    ASSERT_TRUE(player.waitUntilIdle());
    // Every request, the stale GET included, has been answered before the last check.
    EXPECT_EQ(player.answeredCount(), player.requestCount());
    EXPECT_EQ(text(QStringLiteral("queueCurrent")), QStringLiteral("A 001"));
}

} // namespace
} // namespace vp
