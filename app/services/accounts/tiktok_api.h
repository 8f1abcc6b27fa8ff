#pragma once

#include "models/accounts/meta_target.h"
#include "models/accounts/tiktok_connection.h"
#include "services/http/maker_service_http.h"
#include "services/http/meta_result.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

namespace vp {

class ConnectionStore;

// The client of the maker's web service for the establishment's TikTok account: linking, and
// sending a video that then waits in TikTok until the user publishes it. Answers read as
// MetaResult and the destination as a MetaTarget. Each screen makes its own; no call throws for
// an answer of any status or for a transport failure; an upload throws for a local file that
// cannot be read.
class TikTokApi
{
  public:
    using Result = MetaResult;

    using Progress = MakerServiceHttp::Progress;

    static constexpr const char *savedKey = "tiktok_connection_v1";
    static constexpr const char *pendingKey = "tiktok_pending_v1";

    // Connect and send limits of 15 s, receive 60 s.
    explicit TikTokApi(QString baseUrl);
    explicit TikTokApi(MakerServiceOptions options);

    // The service's address setting, as the failure texts name its host.
    const QString &baseUrl() const { return m_http.options().baseUrl; }

    QCoro::Task<MetaResult> start();
    QCoro::Task<MetaResult> status(TikTokConnection connection);
    QCoro::Task<MetaResult> confirm(TikTokConnection connection, QString code);
    QCoro::Task<MetaResult> disconnect(TikTokConnection connection);
    // A local file that cannot be read raises ServiceError, before anything is sent, as
    // MetaApi::publish does.
    QCoro::Task<MetaResult> upload(TikTokConnection connection, QString filePath,
                                   Progress onProgress = {});
    QCoro::Task<MetaResult> job(TikTokConnection connection, QString jobId);

    static QCoro::Task<std::optional<TikTokConnection>> saved(ConnectionStore &store);
    static QCoro::Task<std::optional<TikTokConnection>> pending(ConnectionStore &store);
    static QCoro::Task<> save(ConnectionStore &store, std::optional<TikTokConnection> connection);
    static QCoro::Task<> savePending(ConnectionStore &store,
                                     std::optional<TikTokConnection> connection);

    // As MetaApi::isGone, except that a missing Page means nothing to TikTok.
    static bool isGone(const MetaResult &result);
    static QString message(const MetaResult &result, const QString &baseUrl);
    static QString targetMessage(const MetaTarget &target);

  private:
    QCoro::Task<MetaResult> post(QString path, Json body);

    MakerServiceHttp m_http;
};

} // namespace vp
