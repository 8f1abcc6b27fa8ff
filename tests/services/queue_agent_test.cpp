// The agent's side of a player's queue, against a fake player on loopback: the choices remembered
// per player, the corrections a state brings, and requests that overlap.
#include "services/queue/queue_agent.h"

#include "config/api_keys.h"
#include "services/players/device_api.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/fake_player.h"
#include "support/fixed_clock.h"
#include "support/memory_preferences.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using namespace std::chrono_literals;
using test::FakePlayer;
using test::FakeReply;

// The queue route on the fake player, and the player id the agent's choices are remembered under.
const QString kRoute = QStringLiteral("/queue");
const QString kId = QStringLiteral("p1");

class QueueAgentTest : public ::testing::Test
{
  protected:
    // Each agent gets its own DeviceApi with 5 s for every timeout, the shared store and
    // preferences, and the fake player's loopback host and port.
    std::unique_ptr<QueueAgent> makeAgent()
    {
        return std::make_unique<QueueAgent>(
            std::make_unique<DeviceApi>(DeviceApi::Timeouts::uniform(5s)), store, preferences, kId,
            player.host(), player.port());
    }

    // Reads the remembered list with any simulated failure lifted, then puts the failure back, so
    // the check sees what was really written without changing the case.
    std::optional<QStringList> remembered()
    {
        const std::optional<QString> failure = std::exchange(preferences.failure, std::nullopt);
        std::optional<QStringList> list =
            preferences.getStringList(QueueAgent::preferencesKey(kId));
        preferences.failure = failure;
        return list;
    }

    // Same lifting of the failure as remembered(), for the last console's player id.
    std::optional<QString> lastDevice()
    {
        const std::optional<QString> failure = std::exchange(preferences.failure, std::nullopt);
        std::optional<QString> id = store.lastQueueDeviceId();
        preferences.failure = failure;
        return id;
    }

    // Bodies posted to the queue, as sent.
    QList<QByteArray> posted() const
    {
        // Only the agent's POST bodies, in the order the player got them, so a dropped request
        // shows as missing here.
        QList<QByteArray> bodies;
        for (const test::FakeRequest &r : player.requests()) {
            if (r.method == "POST" && r.path == kRoute) bodies << r.body;
        }
        return bodies;
    }

    FakePlayer player;
    test::MemoryPreferences preferences;
    ApiKeys keys;
    test::FixedClock clock{QDateTime(QDate(2025, 3, 7), QTime(9, 0))};
    // The store uses the same preferences as the agent, so a failure set on them reaches both.
    LocalStore store{preferences, keys, clock};
};

// The player lists queues A and B and desks "Guichet 1" and "Guichet 2".
TEST_F(QueueAgentTest, StartsOnTheRememberedChoicesAndKeepsOnlyTheAgents)
{
    struct Case
    {
        const char *what;
        std::optional<QStringList> stored;
        std::optional<QString> failure;
        QString queue;
        std::optional<QString> desk;
    };
    // A remembered list is used only when it has two entries and the player still lists them; an
    // empty desk falls back to the first desk and a failing store to the first queue and desk.
    const QList<Case> cases = {
        {"nothing remembered: the first ones", std::nullopt, std::nullopt, QStringLiteral("A"),
         QStringLiteral("Guichet 1")},
        {"both remembered", QStringList{QStringLiteral("B"), QStringLiteral("Guichet 2")},
         std::nullopt, QStringLiteral("B"), QStringLiteral("Guichet 2")},
        {"no desk remembered", QStringList{QStringLiteral("B"), QString()}, std::nullopt,
         QStringLiteral("B"), QStringLiteral("Guichet 1")},
        {"ones the player no longer lists", QStringList{QStringLiteral("C"), QStringLiteral("G9")},
         std::nullopt, QStringLiteral("A"), QStringLiteral("Guichet 1")},
        {"a list of another length", QStringList{QStringLiteral("B")}, std::nullopt,
         QStringLiteral("A"), QStringLiteral("Guichet 1")},
        {"a store that fails", QStringList{QStringLiteral("B"), QStringLiteral("Guichet 2")},
         QStringLiteral("Disque plein"), QStringLiteral("A"), QStringLiteral("Guichet 1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing remembered; the list is written before the failure is set,
        // so a failing case still has it on disk.
        preferences.failure.reset();
        preferences.remove(QueueAgent::preferencesKey(kId));
        preferences.remove(LocalStore::lastQueueDeviceKey);
        if (c.stored) preferences.setStringList(QueueAgent::preferencesKey(kId), *c.stored);
        preferences.failure = c.failure;
        const std::unique_ptr<QueueAgent> agent = makeAgent();
        // The player is the one of the last console opened, unless the store fails.
        EXPECT_EQ(lastDevice(), c.failure ? std::nullopt : std::optional(kId));
        // With no request, send only reads the player's state; the first state always counts as a
        // change.
        const QueueAgent::Outcome outcome = test::awaitTask(agent->send(std::nullopt));
        EXPECT_TRUE(outcome.changed);
        ASSERT_NE(agent->view(), nullptr);
        EXPECT_EQ(agent->queue(), c.queue);
        EXPECT_EQ(agent->desk(), c.desk);
        EXPECT_EQ(agent->view()->waiting().queue, c.queue);
        // The corrections are the player's, not the agent's choice.
        EXPECT_EQ(remembered(), c.stored);

        // The agent's own choices are remembered, and hold even when the store fails.
        agent->chooseDesk(QStringLiteral("Guichet 2"));
        agent->chooseQueue(QStringLiteral("B"));
        EXPECT_EQ(agent->view()->waiting().queue, QStringLiteral("B"));
        EXPECT_EQ(agent->queue(), QStringLiteral("B"));
        EXPECT_EQ(agent->desk(), QStringLiteral("Guichet 2"));
        // When the store fails, the choices hold in the agent but the list on disk stays the
        // case's own.
        EXPECT_EQ(remembered(),
                  c.failure ? c.stored
                            : QStringList({QStringLiteral("B"), QStringLiteral("Guichet 2")}));
    }
}

TEST_F(QueueAgentTest, OneRequestOfTheAgentAtATimeAndNoOlderState)
{
    // One ticket waits in A, so the call for the next one has someone to call.
    player.addTicket(QStringLiteral("A"));
    const std::unique_ptr<QueueAgent> agent = makeAgent();
    test::awaitTask(agent->send(std::nullopt));

    // A second request while the first runs is dropped.
    FakeReply slow = FakeReply::json(player.queueState());
    // The 300 ms delay keeps the first request running while the second is sent.
    slow.delayMs = 300;
    player.setReply("POST", kRoute, slow);
    QCoro::Task<QueueAgent::Outcome> first =
        agent->send(QueueRequest::callNext(QStringLiteral("A"), QStringLiteral("Guichet 1")));
    EXPECT_TRUE(agent->isBusy());
    const QueueAgent::Outcome dropped =
        test::awaitTask(agent->send(QueueRequest::recall(QStringLiteral("Guichet 1"))));
    EXPECT_FALSE(dropped.changed);
    EXPECT_TRUE(agent->isBusy());
    EXPECT_TRUE(test::awaitTask(std::move(first)).changed);
    EXPECT_FALSE(agent->isBusy());
    // Only the first request reached the player; the recall was never sent.
    EXPECT_EQ(posted(), QList<QByteArray>{R"({"action":"next","queue":"A","desk":"Guichet 1"})"});

    // A refresh sent before the agent's request and answered after it brings nothing; the state
    // the request replaced is handed back to be freed.
    Json after = player.queueState();
    // The state after the recall: ticket A 1 called at Guichet 1.
    after["history"] = Json::array({Json{{"queue", "A"}, {"number", 1}, {"desk", "Guichet 1"}}});
    // The refresh reply is delayed and carries the state from before the recall.
    FakeReply stale = FakeReply::json(player.queueState());
    stale.delayMs = 300;
    player.setReply("GET", kRoute, stale);
    player.setReply("POST", kRoute, FakeReply::json(after));
    // The second argument marks a quiet refresh, one whose failure is not kept when a state is
    // already held.
    QCoro::Task<QueueAgent::Outcome> refresh = agent->send(std::nullopt, true);
    // Waits until the refresh has reached the player, so it was truly sent before the recall.
    ASSERT_TRUE(player.waitForRequestCount(player.requestCount() + 1));
    const QueueAgent::Outcome action =
        test::awaitTask(agent->send(QueueRequest::recall(QStringLiteral("Guichet 1"))));
    EXPECT_TRUE(action.changed);
    // The state the recall replaced comes back in the outcome to be freed.
    EXPECT_NE(action.replaced, nullptr);
    const QueueAgent::Outcome older = test::awaitTask(std::move(refresh));
    EXPECT_FALSE(older.changed);
    // The call shown is the recall's, so the late refresh did not overwrite it.
    EXPECT_EQ(agent->view()->current(agent->desk()).call,
              (QueueState::Call{QStringLiteral("A"), 1}));
}

TEST_F(QueueAgentTest, KeepsAFailureUnlessAQuietOneFollowsAState)
{
    struct Case
    {
        const char *what;
        bool stateFirst;
        bool quiet;
        bool changed;
        QString error;
    };
    const QString refused = QStringLiteral("Guichet fermé");
    // A failure is kept as the error text, with changed true, in every case but a quiet refresh
    // after a state was read, which changes nothing and leaves no error.
    const QList<Case> cases = {
        {"the first read fails", false, false, true, refused},
        {"a refresh fails before any state", false, true, true, refused},
        {"the agent's request fails", true, false, true, refused},
        {"a refresh fails once a state is held", true, true, false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        player.clearReplies();
        const std::unique_ptr<QueueAgent> agent = makeAgent();
        // Replies were cleared, so this first read gets the player's default state.
        if (c.stateFirst) test::awaitTask(agent->send(std::nullopt));
        // The 409 message becomes the agent's error text; both routes fail so the read and the
        // request meet the same refusal.
        const FakeReply failure = FakeReply::json({{"message", "Guichet fermé"}}, 409);
        player.setReply("GET", kRoute, failure);
        player.setReply("POST", kRoute, failure);
        const std::optional<QueueRequest> request =
            c.quiet ? std::nullopt : std::optional(QueueRequest::reset(QStringLiteral("A")));
        EXPECT_EQ(test::awaitTask(agent->send(request, c.quiet)).changed, c.changed);
        EXPECT_EQ(agent->errorText(), c.error);
        EXPECT_FALSE(agent->isBusy());
        // A failure neither creates a view nor drops one already read.
        EXPECT_EQ(agent->view() != nullptr, c.stateFirst);
    }
}

} // namespace
} // namespace vp
