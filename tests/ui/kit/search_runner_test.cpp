/*
 * Tests SearchRunnerOf<QString> against a search function the test drives by hand. Script records
 * each query and parks each call on a single-shot timer until release() fires it, then returns
 * `hits` or throws UserError. The fixture builds the runner with a lambda that shares the Script
 * and with the no-hit text, and counts `changed` signals as redraws. answer() sets the outcome,
 * releases the call and spins the event loop until `finished` grows, so the checks after it run
 * once the call is over. The tests cover blank queries, one search at a time, empty answers,
 * failures, take(), answers that arrive after the runner is gone, and freeing what the search
 * function holds.
 */
#include "ui/kit/search_runner.h"

#include <qcoro/qcorotimer.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// A search service the test answers by hand: each call waits until release() and then gives
// `hits`, or fails with `failure` when it is set.
struct Script
{
    QStringList queries;
    QStringList hits;
    std::optional<QString> failure;
    // A single-shot timer shared by every call: held() arms it an hour ahead and release()
    // restarts it at zero delay, so the parked coroutine resumes on the next event-loop pass.
    QTimer gate;
    // Counts calls that got past the gate, whether they succeeded or failed; answer() polls it.
    int finished = 0;

    Script() { gate.setSingleShot(true); }
    void release() { gate.start(0); }
    // Held until release(): a timer far in the future that release() brings forward.
    QCoro::Task<> held()
    {
        gate.start(std::chrono::hours(1));
        return qCoro(&gate).waitForTimeout();
    }
};

QCoro::Task<QStringList> scripted(std::shared_ptr<Script> script, QString query)
{
    // Recorded before the first suspension, so a test can check `queries` right after request()
    // returns without running the event loop.
    script->queries.append(query);
    QCoro::Task<> wait = script->held();
    co_await std::move(wait);
    // Incremented before the throw, so answer() also sees a failed call end.
    ++script->finished;
    // A set failure wins over `hits`: the call throws and the hits are never returned.
    if (script->failure) throw UserError(*script->failure);
    co_return script->hits;
}

QCoro::Task<QStringList> noHits()
{
    co_return QStringList{};
}

const QString kNoHit = u"Aucune ville trouvée pour cette recherche."_s;

class SearchRunnerTest : public ::testing::Test
{
  protected:
    // The lambda captures the shared_ptr, so Script stays alive when a test destroys the runner
    // mid-search.
    SearchRunnerTest()
        : script(std::make_shared<Script>()),
          runner(std::make_unique<SearchRunnerOf<QString>>(
              [s = script](QString q) { return scripted(s, std::move(q)); }, kNoHit)),
          redraws(runner.get(), &SearchRunner::changed)
    {}

    // Answers the running search and waits until the runner has taken the answer.
    void answer(QStringList hits, std::optional<QString> failure = std::nullopt)
    {
        script->hits = std::move(hits);
        script->failure = std::move(failure);
        const int before = script->finished;
        script->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return script->finished > before; }, 2000));
    }

    std::shared_ptr<Script> script;
    std::unique_ptr<SearchRunnerOf<QString>> runner;
    QSignalSpy redraws;
};

TEST_F(SearchRunnerTest, BlankQueriesSendNothingAndChangeNothing)
{
    // The empty string, spaces, and tabs with a newline: each one is blank once trimmed.
    for (const QString &blank : {u""_s, u"   "_s, u"\t\n "_s}) {
        EXPECT_FALSE(runner->request(blank));
    }
    EXPECT_TRUE(script->queries.isEmpty());
    EXPECT_EQ(redraws.count(), 0);
    EXPECT_FALSE(runner->isSearching());
    EXPECT_EQ(runner->searchCount(), 0);
}

TEST_F(SearchRunnerTest, OneSearchAtATimeWithTheTrimmedQuery)
{
    ASSERT_TRUE(runner->request(u"  Rennes "_s));
    EXPECT_TRUE(runner->isSearching());
    EXPECT_EQ(redraws.count(), 1);
    // Refused while "Rennes" runs, not queued: `queries` stays at one entry.
    EXPECT_FALSE(runner->request(u"Brest"_s));
    EXPECT_EQ(script->queries, QStringList{u"Rennes"_s});

    answer({u"Rennes (FR)"_s, u"Rennes, Bretagne (FR)"_s});
    EXPECT_FALSE(runner->isSearching());
    EXPECT_EQ(runner->hits(), (QStringList{u"Rennes (FR)"_s, u"Rennes, Bretagne (FR)"_s}));
    EXPECT_FALSE(runner->error());
    // Two redraws: one when the search started, one when its answer arrived.
    EXPECT_EQ(redraws.count(), 2);

    ASSERT_TRUE(runner->request(u"Brest"_s));
    EXPECT_EQ(script->queries, (QStringList{u"Rennes"_s, u"Brest"_s}));
    // Settles the pending call so none is left parked when the test ends.
    answer({});
}

TEST_F(SearchRunnerTest, EmptyAnswerGivesTheNoHitTextAndANewSearchClearsIt)
{
    ASSERT_TRUE(runner->request(u"Xyzzy"_s));
    answer({});
    EXPECT_EQ(runner->error(), kNoHit);
    EXPECT_EQ(runner->hitCount(), 0);

    ASSERT_TRUE(runner->request(u"Rennes"_s));
    EXPECT_FALSE(runner->error()) << "a new search clears the error at once";
    answer({u"Rennes (FR)"_s});
    EXPECT_FALSE(runner->error());
}

TEST_F(SearchRunnerTest, FailureKeepsThePreviousHitsAndShowsItsMessage)
{
    ASSERT_TRUE(runner->request(u"Rennes"_s));
    answer({u"Rennes (FR)"_s});
    ASSERT_TRUE(runner->request(u"Brest"_s));
    EXPECT_EQ(runner->hits(), QStringList{u"Rennes (FR)"_s}) << "still listed while searching";
    answer({}, u"Recherche impossible : erreur réseau."_s);
    EXPECT_EQ(runner->error(), u"Recherche impossible : erreur réseau."_s);
    EXPECT_EQ(runner->hits(), QStringList{u"Rennes (FR)"_s});
    EXPECT_FALSE(runner->isSearching());
    EXPECT_TRUE(runner->request(u"Brest"_s)) << "usable again after a failure";
    answer({});
}

TEST_F(SearchRunnerTest, AChoiceEmptiesTheHitsUntilASearchRunningThenAnswers)
{
    ASSERT_TRUE(runner->request(u"Rennes"_s));
    answer({u"Rennes (FR)"_s, u"Rennes-le-Château (FR)"_s});
    ASSERT_TRUE(runner->request(u"Brest"_s));
    // take() works while a search runs: it returns hit 1 and empties the list, so take(0) then
    // finds nothing.
    EXPECT_EQ(runner->take(1), u"Rennes-le-Château (FR)"_s);
    EXPECT_EQ(runner->hitCount(), 0);
    EXPECT_FALSE(runner->take(0));

    // The search that was already running still fills the emptied list.
    answer({u"Brest (FR)"_s});
    EXPECT_EQ(runner->hits(), QStringList{u"Brest (FR)"_s});
}

TEST_F(SearchRunnerTest, AnAnswerAfterTheRunnerWentTouchesNothing)
{
    for (const bool fails : {false, true}) {
        ASSERT_TRUE(runner->request(u"Rennes"_s));
        // The runner is destroyed while the call is parked; the answer must then resume without
        // touching it, for both a success and a failure.
        runner.reset();
        answer({u"Rennes (FR)"_s}, fails ? std::optional(u"Recherche impossible"_s) : std::nullopt);
        runner = std::make_unique<SearchRunnerOf<QString>>(
            [s = script](QString q) { return scripted(s, std::move(q)); }, kNoHit);
    }
}

TEST(SearchRunner, DropsItsSearchFunctionAndWhatItOwnsWhenItGoes)
{
    // `watch` shows whether the lambda's capture is alive: after client.reset() only the runner's
    // copy of the function holds it, so destroying the runner must expire it.
    auto client = std::make_shared<int>(0);
    std::weak_ptr<int> watch = client;
    auto runner =
        std::make_unique<SearchRunnerOf<QString>>([client](QString) { return noHits(); }, kNoHit);
    client.reset();
    EXPECT_FALSE(watch.expired());
    runner.reset();
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace vp
