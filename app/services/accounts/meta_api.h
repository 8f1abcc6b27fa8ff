#pragma once

#include "models/accounts/meta_connection.h"
#include "models/accounts/meta_target.h"
#include "services/http/maker_service_http.h"
#include "services/http/meta_result.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

namespace vp {

class ConnectionStore;

// The client of the maker's web service for the establishment's Facebook Page and the Instagram
// account attached to it: linking, choosing the Page, publishing a photo or video and following
// the publication. Each screen makes its own and drops it when it closes; dropping it ends its
// calls with status 0. No call throws for an answer of any status or for a transport failure.
class MetaApi
{
  public:
    using Result = MetaResult;

    using Progress = MakerServiceHttp::Progress;

    static constexpr const char *savedKey = "meta_connection_v1";
    static constexpr const char *pendingKey = "meta_pending_v1";

    // Connect and send limits of 15 s, receive 60 s.
    explicit MetaApi(QString baseUrl);
    explicit MetaApi(MakerServiceOptions options);

    // The service's address setting, as the failure texts name its host.
    const QString &baseUrl() const { return m_http.options().baseUrl; }

    QCoro::Task<MetaResult> start();
    QCoro::Task<MetaResult> status(MetaConnection connection);
    QCoro::Task<MetaResult> confirm(MetaConnection connection, QString code);
    QCoro::Task<MetaResult> select(MetaConnection connection, QString pageId);
    QCoro::Task<MetaResult> disconnect(MetaConnection connection);
    // Sends the file with the caption to the chosen destinations. A local file that cannot be
    // read raises ServiceError, before anything is sent: the user is told
    // about the file on this computer, not about the site.
    QCoro::Task<MetaResult> publish(MetaConnection connection, QString caption, bool facebook,
                                    QString filePath, bool instagram, Progress onProgress = {});
    QCoro::Task<MetaResult> job(MetaConnection connection, QString jobId);

    // The saved link and the one being set up; none when not stored or unreadable.
    static QCoro::Task<std::optional<MetaConnection>> saved(ConnectionStore &store);
    static QCoro::Task<std::optional<MetaConnection>> pending(ConnectionStore &store);
    // Given none, removes the record.
    static QCoro::Task<> save(ConnectionStore &store, std::optional<MetaConnection> connection);
    static QCoro::Task<> savePending(ConnectionStore &store,
                                     std::optional<MetaConnection> connection);

    // The link is over for good.
    static bool isGone(const MetaResult &result);
    // The French text of a failed result; `baseUrl` is the service's address setting.
    static QString message(const MetaResult &result, const QString &baseUrl);
    // The French words placed after a failed destination's name.
    static QString targetMessage(const MetaTarget &target);
    // The Page a status answer names as chosen: the last of its Pages with that identifier.
    static std::optional<MetaPage> chosenPage(const MetaResult &statusAnswer);

  private:
    QCoro::Task<MetaResult> post(QString path, Json body);

    MakerServiceHttp m_http;
};

} // namespace vp
