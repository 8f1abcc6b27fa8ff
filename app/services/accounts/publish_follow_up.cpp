/*
 * Polls the Meta and TikTok publication jobs in passes until both are over, the time limit is
 * reached or the owner stops wanting them. Each pass waits for the pause, then asks each job still
 * open; an answer that can be read overwrites its destinations in `targets`. stillWanted is asked
 * after every await, and when it says no the result is none, so the clients are never used after
 * their owner has gone.
 */
#include "services/accounts/publish_follow_up.h"

#include "platform/clock.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/tiktok_api.h"

#include <qcoro/qcorotimer.h>

namespace vp {

QCoro::Task<std::optional<PublishTargets>> PublishFollowUp::run(MetaApi &metaApi,
                                                                TikTokApi &tiktokApi, Jobs jobs,
                                                                PublishTargets targets,
                                                                Options options)
{
    // A job with an empty id or no connection counts as over from the start; with both over, the
    // loop never runs.
    bool metaFinished = jobs.metaJob.isEmpty() || !jobs.meta;
    bool tiktokFinished = jobs.tiktokJob.isEmpty() || !jobs.tiktok;
    const Clock &clock = *options.clock;
    const QDateTime start = clock.now();
    // The elapsed time is measured from `start` on each pass, so the limit covers the pauses and
    // the calls.
    while (options.stillWanted() && (!metaFinished || !tiktokFinished) &&
           MetaPublishRules::followGoesOn(std::chrono::milliseconds(start.msecsTo(clock.now())),
                                          options.limit)) {
        // Called before the pause of each pass.
        if (options.onPass) options.onPass(metaFinished);
        co_await QCoro::sleepFor(options.pause);
        if (!options.stillWanted()) co_return std::nullopt;
        if (!metaFinished) {
            const MetaConnection connection = *jobs.meta;
            const MakerAnswer answer = co_await metaApi.job(connection, jobs.metaJob);
            if (!options.stillWanted()) co_return std::nullopt;
            const JobPass pass = PublishAnswers::job(answer.status, answer.body);
            // An answer that cannot be read leaves the earlier destinations, and pass.finished
            // alone decides whether the job is asked again.
            if (pass.read) {
                targets.facebook = pass.targets.facebook;
                targets.instagram = pass.targets.instagram;
            }
            metaFinished = pass.finished;
        }
        if (!tiktokFinished) {
            const TikTokConnection connection = *jobs.tiktok;
            const MakerAnswer answer = co_await tiktokApi.job(connection, jobs.tiktokJob);
            if (!options.stillWanted()) co_return std::nullopt;
            const JobPass pass = PublishAnswers::job(answer.status, answer.body);
            if (pass.read) targets.tiktok = pass.targets.tiktok;
            tiktokFinished = pass.finished;
        }
    }
    // Reached when both jobs are over or the time is up; `targets` then holds the last readable
    // answers.
    if (!options.stillWanted()) co_return std::nullopt;
    co_return targets;
}

} // namespace vp
