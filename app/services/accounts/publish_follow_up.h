#pragma once

#include "models/accounts/meta_connection.h"
#include "models/accounts/meta_publish_rules.h"
#include "models/accounts/publish_answers.h"
#include "models/accounts/tiktok_connection.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace vp {

class Clock;
class MetaApi;
class TikTokApi;

// The follow-up of a publication's jobs on the maker's service once its files are sent: each job
// is asked about after every pause until it is over, or until the follow-up has lasted its limit.
class PublishFollowUp
{
  public:
    struct Options
    {
        // How long the follow-up has lasted.
        const Clock *clock = nullptr;
        // The pause before each pass, and how long the passes go on.
        std::chrono::milliseconds pause{MetaPublishRules::followPause};
        std::chrono::milliseconds limit{MetaPublishRules::followLimit};
        // Whether the owner still wants the answers, asked after every wait: once it says no, the
        // follow-up ends (the clients may be gone by then).
        std::function<bool()> stillWanted = [] { return true; };
        // Before each pause, with whether the Meta job is over.
        std::function<void(bool metaFinished)> onPass = {};
    };

    // The jobs to follow, each with its link; an empty job is not followed.
    struct Jobs
    {
        std::optional<MetaConnection> meta;
        QString metaJob;
        std::optional<TikTokConnection> tiktok;
        QString tiktokJob;
    };

    // Follows `jobs` from the destinations as the uploads left them (`targets`), and gives them
    // as the last answers left them; none when the owner stopped wanting them.
    static QCoro::Task<std::optional<PublishTargets>>
    run(MetaApi &metaApi, TikTokApi &tiktokApi, Jobs jobs, PublishTargets targets, Options options);
};

} // namespace vp
