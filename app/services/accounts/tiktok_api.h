#pragma once

#include "models/accounts/tiktok_connection.h"
#include "services/accounts/account_api_of.h"
#include "services/accounts/link_records.h"

#include <qcoro/qcorotask.h>

#include <QString>

namespace vp {

// The client of the maker's web service for the establishment's TikTok account: the frame of
// AccountApiOf, and sending a video that then waits in TikTok until the user publishes it. The
// destination reads as a PublishTarget.
class TikTokApi : public AccountApiOf<TikTokApi>, public LinkRecords<TikTokApi, TikTokConnection>
{
  public:
    static constexpr const char *savedKey = "tiktok_connection_v1";
    static constexpr const char *pendingKey = "tiktok_pending_v1";
    static const LinkedService service;

    // Connect and send limits of 15 s, receive 60 s.
    using AccountApiOf::AccountApiOf;

    QCoro::Task<MakerAnswer> upload(TikTokConnection connection, QString filePath,
                                    Progress onProgress = {});
};

} // namespace vp
