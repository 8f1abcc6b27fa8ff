// The follow-up of a publication's jobs on the fake maker's service, with a short pause and a
// clock that moves one second at each query: which jobs are asked and how often, what each pass
// says, where the destinations end, the limit, and an owner that stops wanting the answers.
#include "services/accounts/meta_api.h"
#include "services/accounts/publish_follow_up.h"
#include "services/accounts/tiktok_api.h"
#include "support/await_task.h"
#include "support/fake_maker_service.h"
#include "support/fixed_clock.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using vp::test::awaitTask;
using vp::test::WebReply;

namespace vp {
namespace {

// The links the jobs are queried under; the TikTok one's first two fields are the connection and
// secret the last query is checked to carry.
const MetaConnection kMeta{u"m1"_s, u"ms"_s, std::nullopt};
const TikTokConnection kTikTok{u"t1"_s, u"ts"_s, u"Mairie TT"_s, true, true};

// Builds a destination holding only its state and three empty members, so the expected lists below
// differ from one another by their states alone.
PublishTarget target(const char *state)
{
    return PublishTarget{QString::fromLatin1(state), {}, {}, {}};
}

// The destinations as the uploads left them.
const PublishTargets kUploaded{target("processing"), target("processing"), target("processing")};

// Every request the fake host receives moves the clock one second, so a time limit becomes a count
// of queries: with 2500 ms, the first and second queries leave 1 s and 2 s elapsed, and the third
// reaches 3 s, past the limit.
class PublishFollowUpTest : public ::testing::Test
{
  protected:
    PublishFollowUpTest()
    {
        // The host is the context of the connection, so the clock stops moving once the host is
        // gone.
        QObject::connect(&service.host(), &vp::test::FakeWebHost::requestReceived, &service.host(),
                         [this](int) { clock.advanceMSecs(1000); });
    }

    // Counts every request recorded since the fixture began whose path ends with the given one, so
    // the cases take a count before they run and compare the difference.
    int callsTo(const QString &path)
    {
        int calls = 0;
        for (const vp::test::WebRequest &request : service.host().requests())
            calls += request.path.endsWith(path) ? 1 : 0;
        return calls;
    }

    // A 1 ms pause keeps the runs short, and the shared clock makes the limit a count of queries;
    // onPass records the flag of each pass, which in these cases is true only for passes with no
    // Meta job left to ask.
    PublishFollowUp::Options options(std::chrono::milliseconds limit)
    {
        PublishFollowUp::Options options;
        options.clock = &clock;
        options.pause = 1ms;
        options.limit = limit;
        options.onPass = [this](bool metaFinished) { passes.append(metaFinished); };
        return options;
    }

    vp::test::FakeMakerService service;
    MetaApi metaApi{service.options()};
    TikTokApi tiktokApi{service.options()};
    vp::test::FixedClock clock{QDateTime::fromSecsSinceEpoch(1700000000)};
    QList<bool> passes;
};

TEST_F(PublishFollowUpTest, eachJobIsAskedUntilItIsOverOrTheLimit)
{
    struct Case
    {
        const char *name;
        const char *metaJob;
        std::optional<WebReply> metaReply;
        const char *tiktokJob;
        std::optional<WebReply> tiktokReply;
        std::chrono::milliseconds limit;
        int metaCalls;
        int tiktokCalls;
        QList<bool> passes;
        PublishTargets targets;
    };
    // "done" ends the Meta job; its facebook and instagram states land on the first two
    // destinations, and the third, TikTok's, keeps its upload state.
    const Json metaDone = {
        {"facebook", {{"state", "done"}}}, {"instagram", {{"state", "error"}}}, {"done", true}};
    // Without "done", the TikTok job is asked again at each pass until the limit: after Meta's
    // query and TikTok's first, a 2500 ms limit allows one more TikTok query, 3 s in all.
    const Json tiktokRunning = {{"tiktok", {{"state", "sending"}}}};
    const Case cases[] = {
        {"no job: nothing is asked", "", {}, "", {}, 10s, 0, 0, {}, kUploaded},
        {"Meta over at the first pass",
         "mj",
         WebReply::json(metaDone),
         "",
         {},
         10s,
         1,
         0,
         {false},
         PublishTargets{target("done"), target("error"), target("processing")}},
        {"a job the service no longer knows ends it as it stands",
         "mj",
         WebReply::json({{"error", "unknown_job"}}, 404),
         "",
         {},
         10s,
         1,
         0,
         {false},
         kUploaded},
        {"a failing service is asked again until the limit",
         "mj",
         WebReply::json(Json::object(), 502),
         "",
         {},
         2500ms,
         3,
         0,
         {false, false, false},
         kUploaded},
        {"TikTok goes on after Meta is over",
         "mj",
         WebReply::json(metaDone),
         "tj",
         WebReply::json(tiktokRunning),
         2500ms,
         1,
         2,
         {false, true},
         PublishTargets{target("done"), target("error"), target("sending")}},
        {"TikTok alone",
         "",
         {},
         "tj",
         WebReply::json({{"tiktok", {{"state", "done"}}}, {"done", true}}),
         10s,
         0,
         1,
         {true},
         PublishTargets{target("processing"), target("processing"), target("done")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        passes.clear();
        // The service and host outlive the cases, so calls are counted as differences from these.
        const int metaBefore = callsTo(u"/meta/job"_s);
        const int tiktokBefore = callsTo(u"/tiktok/job"_s);
        // A route with no job still gets a reply, so only the call counts show it was left alone.
        service.reply("/meta/job", c.metaReply.value_or(WebReply::json(Json::object(), 500)));
        service.reply("/tiktok/job", c.tiktokReply.value_or(WebReply::json(Json::object(), 500)));
        // An empty job string means that side has no job to follow.
        const PublishFollowUp::Jobs jobs{kMeta, QString::fromLatin1(c.metaJob), kTikTok,
                                         QString::fromLatin1(c.tiktokJob)};
        const std::optional<PublishTargets> targets =
            awaitTask(PublishFollowUp::run(metaApi, tiktokApi, jobs, kUploaded, options(c.limit)));
        // An unknown job (404) still gives the targets as they stood, not nullopt; only an owner
        // that stops wanting the answers gives nothing.
        EXPECT_EQ(targets, c.targets);
        EXPECT_EQ(callsTo(u"/meta/job"_s) - metaBefore, c.metaCalls);
        EXPECT_EQ(callsTo(u"/tiktok/job"_s) - tiktokBefore, c.tiktokCalls);
        EXPECT_EQ(passes, c.passes);
    }
    // Each query names its link and its job.
    EXPECT_EQ(service.lastJson(), (Json{{"connection", "t1"}, {"secret", "ts"}, {"job", "tj"}}));
}

TEST_F(PublishFollowUpTest, anOwnerThatNoLongerWantsTheAnswersEndsIt)
{
    // The reply never says "done", so only stillWanted can end the run before the 10 s limit.
    service.reply("/meta/job", WebReply::json({{"facebook", {{"state", "processing"}}}}));
    PublishFollowUp::Options unwanted = options(10s);
    int asked = 0;
    // Wanted for the first pass and its query only.
    unwanted.stillWanted = [&asked] { return ++asked <= 3; };
    const std::optional<PublishTargets> targets = awaitTask(PublishFollowUp::run(
        metaApi, tiktokApi, {kMeta, u"mj"_s, std::nullopt, {}}, kUploaded, unwanted));
    // Once unwanted, the run gives nothing rather than the targets as the single pass left them.
    EXPECT_EQ(targets, std::nullopt);
    EXPECT_EQ(callsTo(u"/meta/job"_s), 1);
    EXPECT_EQ(passes, QList<bool>{false});
}

} // namespace
} // namespace vp
