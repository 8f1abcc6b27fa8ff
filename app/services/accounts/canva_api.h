#pragma once

#include "models/accounts/canva_connection.h"
#include "models/accounts/canva_design.h"
#include "services/http/maker_service_http.h"
#include "services/http/service_answer.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

namespace vp {

class ConnectionStore;

// One page of the account's designs, and what asks for the next one (empty when there is none).
struct CanvaDesignPage
{
    CanvaResult result;
    QList<CanvaDesign> designs;
    QString continuation;

    bool ok() const { return result.status == 200; }
};

// The client of the maker's web service for the establishment's Canva account: linking (no code
// step), unlinking and the design pages. No call throws for an answer of any status or for a
// transport failure.
class CanvaApi
{
  public:
    using Result = CanvaResult;

    static constexpr const char *savedKey = "canva_connection_v1";
    static constexpr const char *pendingKey = "canva_pending_v1";

    // With HttpTimeLimits::canvaCall.
    explicit CanvaApi(QString baseUrl);
    explicit CanvaApi(MakerServiceOptions options);

    const HttpTimeLimits &limits() const { return m_http.options().limits; }
    // The service's address setting, as the failure texts name its host.
    const QString &baseUrl() const { return m_http.options().baseUrl; }

    QCoro::Task<CanvaResult> start();
    QCoro::Task<CanvaResult> status(CanvaConnection connection);
    QCoro::Task<CanvaResult> disconnect(CanvaConnection connection);
    // "query" goes only when the search text is not blank, trimmed; "continuation" only when it
    // is not empty.
    QCoro::Task<CanvaResult> designs(CanvaConnection connection, QString continuation,
                                     QString search);

    // One page read from `designs`; an answer saying the account is no longer linked removes the
    // saved connection.
    QCoro::Task<CanvaDesignPage> designPage(ConnectionStore &store, CanvaConnection connection,
                                            QString continuation, QString search);
    // Posts the unlinking and forgets the saved connection on any answer but a failure of the
    // service itself. Without an answer, or after a 5xx, the connection is kept
    // (LinkFlow::disconnectKept): its secret is what lets a later try withdraw the authorisation.
    QCoro::Task<CanvaResult> unlink(ConnectionStore &store, CanvaConnection connection);

    // The designs of a page answer that read, in order.
    static QList<CanvaDesign> designsOf(const CanvaResult &result);

    static QCoro::Task<std::optional<CanvaConnection>> saved(ConnectionStore &store);
    static QCoro::Task<std::optional<CanvaConnection>> pending(ConnectionStore &store);
    static QCoro::Task<> save(ConnectionStore &store, std::optional<CanvaConnection> connection);
    static QCoro::Task<> savePending(ConnectionStore &store,
                                     std::optional<CanvaConnection> connection);

    static bool isGone(const CanvaResult &result);
    static QString message(const CanvaResult &result, const QString &baseUrl);

  private:
    QCoro::Task<CanvaResult> post(QString path, Json body);

    MakerServiceHttp m_http;
};

} // namespace vp
