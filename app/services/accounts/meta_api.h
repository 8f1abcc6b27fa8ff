#pragma once

#include "models/accounts/meta_connection.h"
#include "models/accounts/meta_target.h"
#include "services/http/maker_service_http.h"

#include <qcoro/qcorotask.h>

#include "services/accounts/social_account_api.h"
#include <QString>

#include <optional>

namespace vp {

// The client of the maker's web service for the establishment's Facebook Page and the Instagram
// account attached to it: the frame of SocialAccountApi, choosing the Page, and publishing a
// photo or video on the chosen destinations.
class MetaApi : public SocialAccountApi<MetaApi, MetaConnection>
{
  public:
    static constexpr const char *savedKey = "meta_connection_v1";
    static constexpr const char *pendingKey = "meta_pending_v1";
    static const SocialNetwork network;

    using SocialAccountApi::SocialAccountApi;

    QCoro::Task<MetaResult> select(MetaConnection connection, QString pageId);
    // Sends the file with the caption to the chosen destinations.
    QCoro::Task<MetaResult> publish(MetaConnection connection, QString caption, bool facebook,
                                    QString filePath, bool instagram, Progress onProgress = {});

    // The Page a status answer names as chosen: the last of its Pages with that identifier.
    static std::optional<MetaPage> chosenPage(const MetaResult &statusAnswer);
};

} // namespace vp
