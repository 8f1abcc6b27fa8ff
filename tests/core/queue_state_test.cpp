// The queue as the desk console reads a player's reply: hand-written replies, odd parts included.
#include "models/queue/queue_state.h"
#include "support/qstring_printers.h"
#include "support/repeated_entries.h"
#include "utils/json_parse_filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <QDateTime>

namespace vp {
namespace {

using test::numberedKeys;
using test::repeated;

// Wraps queue entries in the config part of a reply.
Json queues(Json entries)
{
    return Json{{"config", Json{{"queues", std::move(entries)}}}};
}

// A reply parsed with the state's filter keeps what the state reads, and nothing it would skip.
TEST(QueueStateTest, TheReplyFilterKeepsWhatTheStateReads)
{
    // kMostTickets + 3 numbered ticket objects, then a bare 7 that is no object.
    QByteArray manyTickets = R"({"tickets":[)";
    for (int i = 0; i < QueueState::kMostTickets + 3; ++i)
        manyTickets += R"({"number":)" + QByteArray::number(i) + "},";
    manyTickets += "7]}";
    struct Case
    {
        const char *what;
        QByteArray text;
        const char *kept;
        QueueState::LeftOut leftOut;
    };
    // Parts and keys the state never reads are dropped (player, color, theme, floor, photo, at).
    // Read ones are kept whole even when of the wrong type, like a name object. A waiting count
    // given as a list is kept but emptied. Non-object queues, desks and tickets are dropped. In
    // history the first eight entries stay whatever their kind, later ones only as objects. A part
    // named twice keeps the second, with its tickets counted from scratch.
    const QList<Case> cases = {
        {"unread parts and keys dropped, read ones whole, a count's list emptied",
         R"({"player":{"big":[1,2]},"waiting":{"A":2,"B":[3]},"last":{"A":9},)"
         R"("config":{"queues":[{"letter":"A","name":"Accueil","color":"red"}],"theme":1,)"
         R"("desks":[{"name":"G1","floor":2}]},)"
         R"("tickets":[{"queue":"A","number":1,"status":"waiting","label":"A1","name":{"x":1},)"
         R"("service":"S","createdMs":5,"photo":"…"}],)"
         R"("history":[{"queue":"A","number":1,"desk":"G1","at":3}]})",
         R"({"waiting":{"A":2,"B":[]},"last":{"A":9},)"
         R"("config":{"queues":[{"letter":"A","name":"Accueil"}],"desks":[{"name":"G1"}]},)"
         R"("tickets":[{"queue":"A","number":1,"status":"waiting","label":"A1","name":{"x":1},)"
         R"("service":"S","createdMs":5}],"history":[{"queue":"A","number":1,"desk":"G1"}]})",
         {}},
        {"entries the state skips dropped; the first calls kept whatever they are",
         R"({"config":{"queues":[1,{"letter":"A"},"B"],"desks":[[],{"name":"G"}]},)"
         R"("tickets":[1,"x",[{"queue":"A"}],null,{"queue":"A"},2.5],)"
         R"("history":[1,2,3,4,5,6,7,{"number":1},9,{"number":2},[3]]})",
         R"({"config":{"queues":[{"letter":"A"}],"desks":[{"name":"G"}]},)"
         R"("tickets":[{"queue":"A"}],)"
         R"("history":[1,2,3,4,5,6,7,{"number":1},{"number":2}]})",
         {}},
        {"a part repeated counts its tickets anew",
         R"({"tickets":[{"number":1}],"tickets":[{"number":2},3]})",
         R"({"tickets":[{"number":2}]})",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // tickets starts at -1, so a case only passes if the filter sets the count itself; each
        // case here expects every count zero.
        QueueState::LeftOut leftOut{.tickets = -1};
        const std::optional<Json> parsed =
            json::parse(c.text, json::ParseLimits{}, QueueState::replyFilter(leftOut));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->dump(), Json::parse(c.kept).dump());
        EXPECT_EQ(leftOut, c.leftOut);
    }

    // Past the tickets kept, the others are counted only.
    QueueState::LeftOut leftOut;
    const std::optional<Json> parsed =
        json::parse(manyTickets, json::ParseLimits{}, QueueState::replyFilter(leftOut));
    ASSERT_TRUE(parsed);
    const Json &kept = parsed->at("tickets");
    // Only the first kMostTickets objects stay, numbered 0 to kMostTickets - 1. The three objects
    // past them are counted, and the trailing 7 is not counted at all.
    ASSERT_EQ(qsizetype(kept.size()), QueueState::kMostTickets);
    EXPECT_EQ(kept.back().at("number"), QueueState::kMostTickets - 1);
    EXPECT_EQ(leftOut, QueueState::LeftOut{.tickets = 3});
}

// The values of a parsed document, its containers and their elements and keys: what it holds in
// memory grows with this.
qsizetype valuesIn(const Json &value)
{
    // Counts the value itself, its elements recursively, and one per key of an object. For
    // example, {"a":[1,2]} gives 1 + (1 + 1 + 1) + 1 = 5.
    qsizetype count = 1;
    if (value.is_structured()) {
        for (const Json &element : value)
            count += valuesIn(element);
        if (value.is_object()) count += qsizetype(value.size());
    }
    return count;
}

// A player gone wrong sends many times more entries than a waiting room has, in every part the
// state reads and in every shape: what the parse keeps stays within the state's bounds, what it
// leaves out past them is counted, and what the console reads is read as before.
TEST(QueueStateTest, TheReplyFilterBoundsWhatAPlayerGoneWrongLists)
{
    const qsizetype calls = QueueState::kMostCalls, counts = QueueState::kMostCounts,
                    listed = QueueState::kMostListed;
    // Three times kMostNested, far past each bound the filter keeps.
    const qsizetype many = 3 * QueueState::kMostNested;
    struct Case
    {
        const char *what;
        QByteArray text;
        qsizetype mostValues; // of the document kept
        QueueState::LeftOut leftOut;
        // What the console reads of the state, checked; none when nothing is left to read.
        std::function<void(const QueueState &)> reads;
    };
    // A call followed by many empty objects keeps kMostCalls entries and counts the other many + 1
    // - kMostCalls. A history named twice counts only its second list, 2 past the bound. A call
    // given as a list of objects, then many numbers, is cut to 20 values with nothing counted.
    // Counts given as lists or objects, parts of another kind and a reply that is a list are
    // likewise cut down uncounted.
    const QList<Case> cases = {
        {"a history of empty objects after its calls",
         R"({"history":[{"queue":"A","number":7,"desk":"G1"},)" + repeated("{}", many) + "]}",
         calls + 10, QueueState::LeftOut{.calls = many - calls + 1},
         [](const QueueState &state) {
             // The empty objects neither hide the one real call nor show as recent calls.
             EXPECT_EQ(state.currentCall(QStringLiteral("G1")),
                       (QueueState::Call{QStringLiteral("A"), 7}));
             EXPECT_EQ(state.recentCalls().size(), 1);
         }},
        {"a history repeated starts its count anew",
         R"({"history":[)" + repeated("{}", calls + 5) + R"(],"history":[)" +
             repeated("{}", calls + 2) + "]}",
         calls + 10, QueueState::LeftOut{.calls = 2}, nullptr},
        {"a call given as a list of empty objects, then many numbers",
         R"({"history":[[)" + repeated("{}", many) + "]," + repeated("1", many) + "]}", 20,
         QueueState::LeftOut{}, nullptr},
        {"keys past the bound in waiting, the first one named again at the end",
         R"({"config":{"queues":[{"letter":"Q0"}]},"waiting":{)" + numberedKeys(many, "3") +
             R"(,"Q0":12}})",
         2 * counts + 20, QueueState::LeftOut{.waiting = many - counts},
         [](const QueueState &state) {
             // Keys Q0 to Q<counts - 1> are kept and the rest read 0. Q0, named again past the
             // bound, still takes its later value 12.
             EXPECT_EQ(state.waiting(QStringLiteral("Q0")), 12);
             EXPECT_EQ(state.waiting(QStringLiteral("Q%1").arg(counts - 1)), 3);
             EXPECT_EQ(state.waiting(QStringLiteral("Q%1").arg(counts)), 0);
         }},
        {"as many in last, and the same queue many times in waiting",
         R"({"last":{)" + numberedKeys(many, "41") + R"(},"waiting":{)" +
             repeated(R"("A":1)", many) + R"(,"A":4}})",
         2 * counts + 20, QueueState::LeftOut{.last = many - counts},
         [](const QueueState &state) {
             // Q0's last of 41 gives 42. "A", given many times in waiting, reads as its final 4
             // and is not counted as left out.
             EXPECT_EQ(state.nextCounterNumber(QStringLiteral("Q0")), QStringLiteral("Q0 042"));
             EXPECT_EQ(state.waiting(QStringLiteral("A")), 4);
         }},
        {"counts given as lists and objects",
         R"({"waiting":{"A":[)" + repeated("{}", many) + R"(]},"last":{"A":{)" +
             numberedKeys(many, "{}") + "}}}",
         10, QueueState::LeftOut{},
         [](const QueueState &state) { EXPECT_EQ(state.waiting(QStringLiteral("A")), 0); }},
        {"parts of another kind",
         R"({"tickets":{)" + numberedKeys(many, "{}") + R"(},"history":{)" +
             numberedKeys(many, "{}") + R"(},"waiting":[)" + repeated("{}", many) +
             R"(],"config":{"queues":{)" + numberedKeys(many, "1") + R"(},"desks":[[)" +
             repeated("{}", many) + "]]}}",
         15, QueueState::LeftOut{}, nullptr},
        {"a reply that is a list", "[" + repeated("{}", many) + "]", 1, QueueState::LeftOut{},
         nullptr},
        {"queues and desks of empty objects after the named ones",
         R"({"config":{"queues":[{"letter":"a"},)" + repeated("{}", many) +
             R"(],"desks":[{"name":"G1"},)" + repeated("{}", many) + "]}}",
         2 * listed + 20,
         QueueState::LeftOut{.queues = many + 1 - listed, .desks = many + 1 - listed},
         [](const QueueState &state) {
             // All kMostListed kept queues count as letters, empty ones included, with "a"
             // upper-cased. The unnamed desks give no names.
             EXPECT_EQ(state.letters().size(), QueueState::kMostListed);
             EXPECT_EQ(state.letters().first(), QStringLiteral("A"));
             EXPECT_EQ(state.deskNames(), QStringList{QStringLiteral("G1")});
         }},
        {"a config, and a list of it, named again count anew",
         R"({"config":{"queues":[)" + repeated("{}", many) + R"(],"desks":[)" +
             repeated("{}", many) + R"(]},"config":{"queues":[)" + repeated("{}", listed + 2) +
             R"(],"desks":[)" + repeated("{}", many) + R"(],"desks":[)" +
             repeated("{}", listed + 3) + "]}}",
         2 * listed + 20, QueueState::LeftOut{.queues = 2, .desks = 3}, nullptr},
        {"texts given as lists and objects, nested",
         R"({"tickets":[{"queue":"A","number":1,"status":"waiting","name":[)" +
             repeated("[{}]", many) + R"(]}],"config":{"desks":[{"name":{)" +
             numberedKeys(many, "[1]") + "}}]}}",
         QueueState::kMostNested + 30, QueueState::LeftOut{},
         [](const QueueState &state) {
             // A name given as nested lists reads back as JSON text, and a desk name given as an
             // object still yields one desk.
             const QString name = QueueState::textOf(state.tickets("A").at(0), "name");
             EXPECT_TRUE(name.startsWith(QStringLiteral("[[{}],[{}],")))
                 << name.left(40).toStdString();
             EXPECT_EQ(state.deskNames().size(), 1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QueueState::LeftOut leftOut;
        std::optional<Json> parsed =
            json::parse(c.text, json::ParseLimits{}, QueueState::replyFilter(leftOut));
        ASSERT_TRUE(parsed);
        // Bounds the memory the kept document takes, measured by valuesIn.
        EXPECT_LE(valuesIn(*parsed), c.mostValues);
        EXPECT_EQ(leftOut, c.leftOut);
        // The state is built from the kept document together with what was left out.
        if (c.reads) c.reads(QueueState(std::move(*parsed), leftOut));
    }
}

TEST(QueueStateTest, ReadsQueuesAndDesksLeniently)
{
    struct Case
    {
        const char *what;
        Json reply;
        QStringList letters;
        QStringList desks;
    };
    // With no usable queues, letters() holds one empty letter. Letters are trimmed and
    // upper-cased; a missing or numeric letter is kept, as "" and "7", and a bare string entry is
    // skipped. Desk names are trimmed, blank, missing and non-object ones dropped, and a numeric
    // name read as "3".
    const QList<Case> cases = {
        {"not an object", Json::array({1, 2}), {QString()}, {}},
        {"no config", Json::object(), {QString()}, {}},
        {"config of the wrong kind", Json{{"config", "x"}}, {QString()}, {}},
        {"no queues, desks only",
         Json{{"config", Json{{"desks", Json::array({Json{{"name", " Guichet 1 "}}})}}}},
         {QString()},
         {QStringLiteral("Guichet 1")}},
        {"letters trimmed and upper-cased, empty and odd ones kept, non-objects skipped",
         queues(Json::array({Json{{"letter", " a "}, {"name", "Accueil"}}, Json("B"),
                             Json{{"name", "x"}}, Json{{"letter", 7}}})),
         {QStringLiteral("A"), QString(), QStringLiteral("7")},
         {}},
        {"desk names trimmed, blank and missing dropped, numbers as text",
         Json{{"config",
               Json{{"desks", Json::array({Json{{"name", "  "}}, Json::object(), Json{{"name", 3}},
                                           Json("Guichet"), Json{{"name", "Bureau 2"}}})}}}},
         {QString()},
         {QStringLiteral("3"), QStringLiteral("Bureau 2")}},
        {"lists of the wrong kind",
         Json{{"config", Json{{"queues", "A"}, {"desks", 2}}}},
         {QString()},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QueueState state(c.reply);
        EXPECT_EQ(state.letters(), c.letters);
        EXPECT_EQ(state.deskNames(), c.desks);
    }
}

TEST(QueueStateTest, NextCounterNumberWrapsAfter999)
{
    struct Case
    {
        const char *what;
        Json last;
        QString letter;
        QString next;
    };
    // The expected numbers fit last mod 999 + 1, within 1 to 999. So 999 gives 1, 1000 gives 1 + 1
    // = 2, -1 gives 998 + 1 = 999, and 41.9 is cut to 41 first. A missing or textual last gives
    // 001, and an empty letter leaves the digits alone.
    const QList<Case> cases = {
        {"last 0", Json{{"A", 0}}, QStringLiteral("A"), QStringLiteral("A 001")},
        {"last 998", Json{{"A", 998}}, QStringLiteral("A"), QStringLiteral("A 999")},
        {"last 999", Json{{"A", 999}}, QStringLiteral("A"), QStringLiteral("A 001")},
        {"last 1000", Json{{"A", 1000}}, QStringLiteral("A"), QStringLiteral("A 002")},
        {"real number", Json{{"A", 41.9}}, QStringLiteral("A"), QStringLiteral("A 042")},
        {"missing for the queue", Json{{"B", 12}}, QStringLiteral("A"), QStringLiteral("A 001")},
        {"not a number", Json{{"A", "12"}}, QStringLiteral("A"), QStringLiteral("A 001")},
        {"negative", Json{{"A", -1}}, QStringLiteral("A"), QStringLiteral("A 999")},
        {"no letter", Json{{"", 41}}, QString(), QStringLiteral("042")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QueueState state(Json{{"last", c.last}});
        EXPECT_EQ(state.nextCounterNumber(c.letter), c.next);
        // Without tickets no queue is in ticket mode, whatever last holds.
        EXPECT_FALSE(state.ticketMode(c.letter));
    }
    // A last that is no object reads as if empty.
    EXPECT_EQ(QueueState(Json{{"last", "x"}}).nextCounterNumber(QStringLiteral("A")),
              QStringLiteral("A 001"));
    // Waiting counts are cut to whole numbers, 2.7 giving 2, and a count given as text reads 0.
    EXPECT_EQ(QueueState(Json{{"waiting", Json{{"A", 2.7}, {"B", "3"}}}}).waiting("A"), 2);
    EXPECT_EQ(QueueState(Json{{"waiting", Json{{"A", 2.7}, {"B", "3"}}}}).waiting("B"), 0);
}

TEST(QueueStateTest, TicketsOfTheQueueOldestFirst)
{
    // Queue A holds 3 at 300, 1 called at 100, 4 with no time, 5 timed by the text "9", and 2 at
    // 200, among a B ticket and a bare string.
    const QueueState state(
        Json{{"tickets",
              Json::array({
                  Json{{"queue", "A"}, {"number", 3}, {"status", "waiting"}, {"createdMs", 300}},
                  Json{{"queue", "B"}, {"number", 1}, {"status", "waiting"}, {"createdMs", 50}},
                  Json{{"queue", "A"}, {"number", 1}, {"status", "called"}, {"createdMs", 100}},
                  Json("A"),
                  Json{{"queue", "A"}, {"number", 4}, {"status", "waiting"}},
                  Json{{"queue", "A"}, {"number", 5}, {"status", "waiting"}, {"createdMs", "9"}},
                  Json{{"queue", "A"}, {"number", 2}, {"status", "waiting"}, {"createdMs", 200}},
              })}});
    const auto numbers = [](const QList<Json> &tickets) {
        QList<int> out;
        for (const Json &t : tickets)
            out.append(t["number"].get<int>());
        return out;
    };
    // Missing and non-numeric times count as 0 and keep the reply's order.
    EXPECT_EQ(numbers(state.tickets("A")), (QList<int>{4, 5, 1, 2, 3}));
    // The status filter drops the called ticket 1 and keeps the order of the rest.
    EXPECT_EQ(numbers(state.tickets("A", QStringLiteral("waiting"))), (QList<int>{4, 5, 2, 3}));
    EXPECT_EQ(numbers(state.tickets("C")), QList<int>{});
    // Ticket mode holds for a queue with tickets and not for one without.
    EXPECT_TRUE(state.ticketMode("A"));
    EXPECT_FALSE(state.ticketMode("C"));
    // Tickets given as an object instead of a list yield none.
    EXPECT_TRUE(QueueState(Json{{"tickets", Json{{"queue", "A"}}}}).tickets("A").isEmpty());
}

TEST(QueueStateTest, CurrentCallAndItsTicket)
{
    // Read newest first, the bare string and the call with a text number are skipped, so the
    // newest usable call is B with 7.0, read as 7.
    const Json history = Json::array({
        Json("A 003"),
        Json{{"queue", "A"}, {"number", "4"}, {"desk", "Guichet 1"}},
        Json{{"queue", "B"}, {"number", 7.0}, {"desk", "Guichet 2"}},
        Json{{"queue", "A"}, {"number", 2}, {"desk", "Guichet 1"}},
    });
    // B 7 appears twice, first waiting, then called with an empty name; the later entry is the one
    // matched.
    const Json tickets = Json::array({
        Json{{"queue", "B"}, {"number", 7}, {"status", "waiting"}, {"name", "Ancien"}},
        Json{{"queue", "A"}, {"number", 2}, {"status", "called"}, {"name", "Léa"}},
        Json{{"queue", "B"}, {"number", 7}, {"status", "called"}, {"name", ""}},
    });
    const QueueState state(Json{{"history", history}, {"tickets", tickets}});

    struct Case
    {
        const char *what;
        std::optional<QString> desk;
        std::optional<QueueState::Call> call;
        QString status; // of the call's ticket, "" when there is none
    };
    // Guichet 1's newer entry has a text number, so its call is A 2.
    const QList<Case> cases = {
        {"no desk: newest numeric call of any desk", std::nullopt,
         QueueState::Call{QStringLiteral("B"), 7}, QStringLiteral("called")},
        {"the desk's own", QStringLiteral("Guichet 1"), QueueState::Call{QStringLiteral("A"), 2},
         QStringLiteral("called")},
        {"a desk that never called", QStringLiteral("Guichet 3"), std::nullopt, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(state.currentCall(c.desk), c.call);
        const std::optional<Json> ticket = state.currentTicket(c.desk);
        EXPECT_EQ(ticket ? QueueState::textOf(*ticket, "status") : QString(), c.status);
    }
    // The last match in the reply's order, across queues.
    EXPECT_EQ(state.nameOf("B", 7), std::nullopt);
    // B 7 gives none because its last match's name is empty; A 9 gives none as no ticket has it.
    EXPECT_EQ(state.nameOf("A", 2), QStringLiteral("Léa"));
    EXPECT_EQ(state.nameOf("A", 9), std::nullopt);
    // A reply without tickets gives no ticket even for a call it has.
    EXPECT_FALSE(QueueState(Json{{"history", history}}).currentTicket(std::nullopt));
}

TEST(QueueStateTest, RecentCallsAreTheNumberedOnesOfTheNewestEight)
{
    // Entries 1 to 10, except that entry 2 has no number and entry 5 is a bare string.
    Json history = Json::array();
    for (int n = 1; n <= 10; ++n) {
        if (n == 2)
            history.push_back(Json{{"queue", "A"}, {"desk", "G"}});
        else if (n == 5)
            history.push_back(Json("B 005"));
        else
            history.push_back(Json{{"queue", "A"}, {"number", n}, {"desk", "G"}});
    }
    const QList<QueueState::PastCall> rows = QueueState(Json{{"history", history}}).recentCalls();
    QList<int> numbers;
    for (const QueueState::PastCall &row : rows)
        numbers.append(row.number);
    // Only the first eight entries, 1 to 8, are read, and 2 and 5 are skipped, leaving six; 9 and
    // 10 fall outside.
    EXPECT_EQ(numbers, (QList<int>{1, 3, 4, 6, 7, 8}));
    EXPECT_TRUE(QueueState().recentCalls().isEmpty());
}

TEST(QueueStateTest, FormatsNumbersWithTheirLetter)
{
    // Numbers are zero-padded to three digits after the letter and a space; with no letter only
    // the digits remain.
    EXPECT_EQ(QueueState::format(QStringLiteral("A"), 7), QStringLiteral("A 007"));
    EXPECT_EQ(QueueState::format(QString(), 42), QStringLiteral("042"));
    EXPECT_EQ(QueueState::format(QStringLiteral("C"), 999), QStringLiteral("C 999"));
}

TEST(QueueStateTest, TicketDetails)
{
    // A local arrival time, shown in the details as its hour and minute, 09:05.
    const QDateTime arrival(QDate(2025, 3, 12), QTime(9, 5, 30));
    const qint64 ms = arrival.toMSecsSinceEpoch();
    struct Case
    {
        const char *what;
        Json ticket;
        QDateTime now;
        std::optional<QString> details;
    };
    // 67 min 20 s shows as "1 h 07" and 12 min 59 s as "12 min", whole minutes only. Under a
    // minute, or an arrival after now, shows as just now. A blank name is dropped and a numeric
    // service read as text. A time that is not a number drops the arrival part, and with nothing
    // to show the result is none.
    const QList<Case> cases = {
        {"name, service, 67 minutes",
         Json{{"name", " Léa "}, {"service", "Cartes grises"}, {"createdMs", ms}},
         arrival.addSecs(67 * 60 + 20),
         QStringLiteral("Léa · Cartes grises · arrivée à 09:05 · attend depuis 1 h 07")},
        {"12 minutes", Json{{"createdMs", ms}}, arrival.addSecs(12 * 60 + 59),
         QStringLiteral("arrivée à 09:05 · attend depuis 12 min")},
        {"59 seconds", Json{{"createdMs", ms}}, arrival.addSecs(59),
         QStringLiteral("arrivée à 09:05 · à l’instant")},
        {"from the future", Json{{"createdMs", ms}}, arrival.addSecs(-600),
         QStringLiteral("arrivée à 09:05 · à l’instant")},
        {"exactly an hour", Json{{"createdMs", double(ms)}}, arrival.addSecs(3600),
         QStringLiteral("arrivée à 09:05 · attend depuis 1 h 00")},
        {"blank name, time not a number", Json{{"name", "  "}, {"service", 12}, {"createdMs", "x"}},
         arrival, QStringLiteral("12")},
        {"nothing to say", Json{{"label", "A1"}, {"number", "x"}}, arrival, std::nullopt},
        // A damaged reply's instant, beyond any date or beyond the whole numbers, is left out.
        {"far beyond any date", Json{{"name", "Léa"}, {"createdMs", 1e300}}, arrival,
         QStringLiteral("Léa")},
        {"far before any date", Json{{"createdMs", -9.3e18}}, arrival, std::nullopt},
        {"the smallest whole number", Json{{"createdMs", std::numeric_limits<qint64>::min()}},
         arrival, std::nullopt},
        {"the largest double", Json{{"createdMs", 1e308}}, arrival, std::nullopt},
        {"just within the whole numbers", Json{{"createdMs", -9.2e18}}, arrival, std::nullopt},
        {"the largest whole number", Json{{"createdMs", std::numeric_limits<qint64>::max()}},
         arrival, std::nullopt},
        {"the year 10000", Json{{"createdMs", 253402300800000.0}}, arrival, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each instant out of range leaves no arrival part, so a case with a name gives the name
        // alone and the rest give none.
        EXPECT_EQ(QueueState::ticketDetails(c.ticket, c.now), c.details);
    }
}

} // namespace
} // namespace vp
