// What the desk console reads of a queue state: hand-written replies, odd parts included.
#include "models/queue/queue_agent_view.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

// Builds a ticket entry from its queue, number and status, then copies the keys of more into it
// with update. This lets a case add a label, name, service or createdMs.
Json ticket(Json queue, Json number, const char *status, Json more = Json::object())
{
    Json entry{{"queue", std::move(queue)}, {"number", std::move(number)}, {"status", status}};
    entry.update(more);
    return entry;
}

// Each case hands one raw entry to QueueTicket and checks the five things the console shows of it.
TEST(QueueAgentViewTest, ReadsATicketLeniently)
{
    // label, number, visitor and called are what the console shows; identity is the string the
    // waiting list uses as a row key.
    struct Case
    {
        const char *what;
        Json entry;
        QString label;
        std::optional<TicketNumber> number;
        QString visitor;
        bool called;
        QString identity;
    };
    // In the first case the padded name is trimmed and joined to the service with " · ". Its
    // identity is the number as text, a 0x1f separator, then createdMs 5 as text. A number of 2.5
    // is kept as TicketNumber::fromJson gives it and written back as "2.5". A number sent as the
    // text "8" gives no number yet still feeds the identity, and a label sent as the number 8
    // reads as "8". With no number or createdMs, the identity is the separator alone, a blank name
    // leaves the service alone, and a status that is an array is not called.
    const QList<Case> cases = {
        {"a whole ticket",
         ticket("A", 7, "called",
                {{"label", "A7"}, {"name", " Léa "}, {"service", "Passeports"}, {"createdMs", 5}}),
         QStringLiteral("A7"), TicketNumber(7), QStringLiteral("Léa · Passeports"), true,
         QStringLiteral("7\x1f") + QStringLiteral("5")},
        {"a number sent back as it came", ticket("A", 2.5, "waiting"), QString(),
         TicketNumber::fromJson(2.5), QString(), false, QStringLiteral("2.5\x1f")},
        {"a number as text is none", ticket("A", "8", "waiting", {{"label", 8}}),
         QStringLiteral("8"), std::nullopt, QString(), false, QStringLiteral("8\x1f")},
        {"blank name, service only; status of another kind",
         Json{{"name", "  "}, {"service", "Cartes"}, {"status", Json::array({"called"})}},
         QString(), std::nullopt, QStringLiteral("Cartes"), false, QStringLiteral("\x1f")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QueueTicket read(c.entry);
        EXPECT_EQ(read.label(), c.label);
        EXPECT_EQ(read.number(), c.number);
        EXPECT_EQ(read.visitor(), c.visitor);
        EXPECT_EQ(read.isCalled(), c.called);
        EXPECT_EQ(read.identity(), c.identity);
    }
}

// Checks which queues the view offers, and what it puts in place of the agent's queue and desk
// when the reply no longer lists them.
TEST(QueueAgentViewTest, ReadsTheChoicesAndCorrectsTheAgentsOnes)
{
    // All thirty letters differ because the index is appended: i = 25 gives "Z25" and i = 26 wraps
    // to "A26".
    Json many = Json::array();
    for (int i = 0; i < 30; ++i)
        many.push_back(Json{{"letter", std::string(1, char('A' + i % 26)) + std::to_string(i)}});
    using Choice = QueueAgentView::Choice;
    // queue and desk are the agent's earlier choices; shownQueue and shownDesk are what the view
    // puts in their place.
    struct Case
    {
        const char *what;
        Json reply;
        QString queue;
        std::optional<QString> desk;
        bool configured;
        qsizetype queueCount;
        QList<Choice> choices;
        QString shownQueue;
        std::optional<QString> shownDesk;
    };
    // An empty reply is not configured, shows no queue and keeps the chosen desk. Listed letters
    // keep their case, and a queue's text is its letter joined to a non-empty string name by " ·
    // ", else the letter alone. A queue or desk no longer listed gives way to the first one
    // listed, with the desk name trimmed. An unchosen desk takes the first desk even when no queue
    // is configured.
    const QList<Case> cases = {
        {"nothing configured: the queue without a letter, the desk kept",
         Json::object(),
         QStringLiteral("B"),
         QStringLiteral("Bureau 4"),
         false,
         0,
         {},
         QString(),
         QStringLiteral("Bureau 4")},
        {"names joined to their letter, empty and odd ones left out",
         Json{{"config", Json{{"queues", Json::array({Json{{"letter", "a"}, {"name", "Accueil"}},
                                                      Json{{"letter", "B"}, {"name", ""}},
                                                      Json{{"letter", "C"}, {"name", 3}}})}}}},
         QStringLiteral("B"),
         std::nullopt,
         true,
         3,
         {{QStringLiteral("a"), QStringLiteral("a · Accueil")},
          {QStringLiteral("B"), QStringLiteral("B")},
          {QStringLiteral("C"), QStringLiteral("C")}},
         QStringLiteral("B"),
         std::nullopt},
        {"a queue and desk no longer listed: the first ones",
         Json{{"config", Json{{"queues", Json::array({Json{{"letter", "C"}}})},
                              {"desks", Json::array({Json{{"name", " Caisse "}}})}}}},
         QStringLiteral("A"),
         QStringLiteral("Guichet 9"),
         true,
         1,
         {{QStringLiteral("C"), QStringLiteral("C")}},
         QStringLiteral("C"),
         QStringLiteral("Caisse")},
        {"desks only, none chosen yet",
         Json{{"config",
               Json{{"desks", Json::array({Json{{"name", "G1"}}, Json{{"name", "G2"}}})}}}},
         QString(),
         std::nullopt,
         true,
         0,
         {},
         QString(),
         QStringLiteral("G1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QueueAgentView view = QueueAgentView::read(QueueState(c.reply), c.queue);
        EXPECT_EQ(view.configured(), c.configured);
        EXPECT_EQ(view.queueCount(), c.queueCount);
        EXPECT_EQ(view.choices(), c.choices);
        EXPECT_EQ(view.shownQueue(c.queue), c.shownQueue);
        EXPECT_EQ(view.shownDesk(c.desk), c.shownDesk);
        // Each case checks that the waiting list follows the shown queue, not the one asked for:
        // "C" in the third case, although the agent had "A".
        EXPECT_EQ(view.waiting().queue, c.shownQueue);
    }

    // Past the choices offered, the queues are counted only.
    const QueueAgentView view =
        QueueAgentView::read(QueueState(Json{{"config", Json{{"queues", many}}}}), QString());
    // All thirty queues are counted, though fewer are offered.
    EXPECT_EQ(view.queueCount(), 30);
    ASSERT_EQ(view.choices().size(), QueueAgentView::kMostChoices);
    // "Z25" is the twenty-sixth letter made above, so the choices are the first queues in the
    // reply's order.
    EXPECT_EQ(view.choices().last().letter, QStringLiteral("Z25"));

    // The queues and desks its state left out count too; the desks without a name do not.
    Json desks = Json::array({Json{{"name", "G1"}}, Json::object(), Json{{"name", " "}}});
    // The state's LeftOut counts add to what it lists. The 30 listed queues plus 7 left out give
    // 37. Of the three desks only "G1" has a non-blank name, so 1 plus 5 gives 6.
    const QueueAgentView bounded =
        QueueAgentView::read(QueueState(Json{{"config", Json{{"queues", many}, {"desks", desks}}}},
                                        QueueState::LeftOut{.queues = 7, .desks = 5}),
                             QString());
    EXPECT_EQ(bounded.queueCount(), 37);
    EXPECT_EQ(bounded.deskCount(), 6);
}

TEST(QueueAgentViewTest, ListsTheWaitingTicketsOfTheQueueShown)
{
    // Queue A has waiting tickets 1 at 10 and 2 at 20, the latter listed three times, and a called
    // ticket 3 that must not appear; B has one waiting ticket.
    const Json reply{
        {"config", Json{{"queues", Json::array({Json{{"letter", "A"}}, Json{{"letter", "B"}}})}}},
        {"tickets", Json::array({ticket("A", 2, "waiting", {{"createdMs", 20}}),
                                 ticket("B", 1, "waiting", {{"createdMs", 5}}),
                                 ticket("A", 1, "waiting", {{"createdMs", 10}}),
                                 ticket("A", 3, "called", {{"createdMs", 1}}),
                                 ticket("A", 2, "waiting", {{"createdMs", 20}}),
                                 ticket("A", 2, "waiting", {{"createdMs", 20}})})}};
    QueueAgentView view = QueueAgentView::read(QueueState(reply), QStringLiteral("A"));
    EXPECT_EQ(view.waiting().queue, QStringLiteral("A"));
    // Oldest first; a ticket repeated by the player keeps a row of its own.
    EXPECT_EQ(view.waiting().keys, (QStringList{QStringLiteral("1\x1f") + QStringLiteral("10"),
                                                QStringLiteral("2\x1f") + QStringLiteral("20"),
                                                QStringLiteral("2\x1f") + QStringLiteral("20#1"),
                                                QStringLiteral("2\x1f") + QStringLiteral("20#2")}));
    // The second and third copies of ticket 2 take "#1" and "#2" after their identity, so all four
    // rows have distinct keys.
    ASSERT_EQ(view.waiting().tickets.size(), 4);
    EXPECT_EQ(view.waiting().tickets.first().number(), TicketNumber(1));

    // showQueue switches the queue in place and rebuilds the list, leaving B's single ticket.
    view.showQueue(QStringLiteral("B"));
    EXPECT_EQ(view.waiting().queue, QStringLiteral("B"));
    EXPECT_EQ(view.waiting().keys, QStringList{QStringLiteral("1\x1f") + QStringLiteral("5")});
}

TEST(QueueAgentViewTest, SaysTheCurrentCallOfADesk)
{
    // Without a desk the expected newest call is B 2, the first entry, so the history is read
    // newest first.
    const Json history = Json::array({Json{{"queue", "B"}, {"number", 2}, {"desk", "Guichet 2"}},
                                      Json{{"queue", "A"}, {"number", 7}, {"desk", "Guichet 1"}},
                                      Json{{"queue", "A"}, {"number", 6}, {"desk", "Guichet 3"}}});
    const Json tickets =
        Json::array({ticket("A", 7, "called", {{"name", "Léa"}, {"service", "Passeports"}}),
                     ticket("B", 2, "done", {{"name", "Marc"}})});
    using Call = QueueState::Call;
    struct Case
    {
        const char *what;
        std::optional<QString> desk;
        std::optional<Call> call;
        QString visitor;
        bool awaitsVerdict;
    };
    // Here awaitsVerdict is true just when the call's ticket has status "called". B 2's visitor is
    // its name alone, as it has no service. A call with no ticket keeps its call but shows no
    // visitor.
    const QList<Case> cases = {
        {"the desk's own call, its ticket called", QStringLiteral("Guichet 1"),
         Call{QStringLiteral("A"), 7}, QStringLiteral("Léa · Passeports"), true},
        {"no desk: the newest call; its ticket is done", std::nullopt, Call{QStringLiteral("B"), 2},
         QStringLiteral("Marc"), false},
        {"a call whose ticket is no longer listed", QStringLiteral("Guichet 3"),
         Call{QStringLiteral("A"), 6}, QString(), false},
        {"a desk that called nobody", QStringLiteral("Guichet 4"), std::nullopt, QString(), false},
    };
    const QueueAgentView view = QueueAgentView::read(
        QueueState(Json{{"history", history}, {"tickets", tickets}}), QStringLiteral("A"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QueueAgentView::Current current = view.current(c.desk);
        EXPECT_EQ(current.call, c.call);
        EXPECT_EQ(current.visitor, c.visitor);
        EXPECT_EQ(current.awaitsVerdict, c.awaitsVerdict);
    }
}

TEST(QueueAgentViewTest, OffersTheNextCall)
{
    // now is five minutes after the older ticket's createdMs in the third case, so that wait shows
    // in its details.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1700000000000LL + 5 * 60000);
    struct Case
    {
        const char *what;
        Json reply;
        QString heading;
        QString number;
        std::optional<QString> details;
        bool allowed;
    };
    // With last A at 41 and no tickets, the offer is the counter number "A 042". With tickets but
    // none waiting, nothing may be called. Of two waiting tickets, A2 is one millisecond older and
    // is offered under its label. Its details are expected from ticketDetails on the same ticket
    // without its label.
    const QList<Case> cases = {
        {"a ticket roll: the number after the last", Json{{"last", Json{{"A", 41}}}},
         QStringLiteral("Appeler le suivant"), QStringLiteral("A 042"), std::nullopt, true},
        {"tickets, nobody waiting", Json{{"tickets", Json::array({ticket("A", 1, "called")})}},
         QStringLiteral("Personne en attente"), QStringLiteral("—"), std::nullopt, false},
        {"the first come of those waiting",
         Json{{"tickets",
               Json::array(
                   {ticket("A", 3, "waiting", {{"label", "A3"}, {"createdMs", 1700000000001LL}}),
                    ticket("A", 2, "waiting",
                           {{"label", "A2"}, {"name", "Léa"}, {"createdMs", 1700000000000LL}})})}},
         QStringLiteral("Appeler le suivant"), QStringLiteral("A2"),
         QueueState::ticketDetails(
             ticket("A", 2, "waiting", {{"name", "Léa"}, {"createdMs", 1700000000000LL}}), now),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Json reply = c.reply;
        // Each reply lists only queue A, so each view shows A and next works on it.
        reply["config"] = Json{{"queues", Json::array({Json{{"letter", "A"}}})}};
        const QueueAgentView view = QueueAgentView::read(QueueState(reply), QStringLiteral("A"));
        const QueueAgentView::Next next = view.next(now);
        EXPECT_EQ(next.heading, c.heading);
        EXPECT_EQ(next.number, c.number);
        EXPECT_EQ(next.details, c.details);
        EXPECT_EQ(next.allowed, c.allowed);
    }
}

} // namespace
} // namespace vp
