#pragma once

#include "models/accounts/meta_target.h"
#include "models/accounts/tiktok_connection.h"
#include "services/http/maker_service_http.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include "services/accounts/social_account_api.h"
#include <optional>

namespace vp {

// The client of the maker's web service for the establishment's TikTok account: the frame of
// SocialAccountApi, and sending a video that then waits in TikTok until the user publishes it.
// Answers read as MetaResult and the destination as a MetaTarget.
class TikTokApi : public SocialAccountApi<TikTokApi, TikTokConnection>
{
  public:
    static constexpr const char *savedKey = "tiktok_connection_v1";
    static constexpr const char *pendingKey = "tiktok_pending_v1";
    static const SocialNetwork network;

    using SocialAccountApi::SocialAccountApi;

    QCoro::Task<MetaResult> upload(TikTokConnection connection, QString filePath,
                                   Progress onProgress = {});
};

} // namespace vp
