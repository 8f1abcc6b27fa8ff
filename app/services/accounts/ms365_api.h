#pragma once

#include "models/accounts/ms365_connection.h"
#include "services/http/maker_service_http.h"
#include "services/http/service_answer.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vp {

class ConnectionStore;

// A link to an organisation that was started and waits for the administrator's consent.
struct Ms365Pending
{
    Ms365Connection connection;
    QString link;
    QDateTime started;
};

// The client of the maker's web service for Microsoft 365 organisations, and their records in the
// ConnectionStore. Several organisations can be linked at once: the saved list is one array of
// records, each organisation's secret in a protected entry of its own (and one for the pending
// link). No call throws for an answer of any status or for a transport failure; the store
// operations fail with the store's UserError.
class Ms365Api
{
  public:
    static constexpr const char *savedKey = "ms365_connections_v1";
    static constexpr const char *pendingKey = "ms365_pending_v1";

    // With HttpTimeLimits::officeCall.
    explicit Ms365Api(QString baseUrl);
    explicit Ms365Api(MakerServiceOptions options);

    const HttpTimeLimits &limits() const { return m_http.options().limits; }

    QCoro::Task<MetaResult> start();
    QCoro::Task<MetaResult> status(Ms365Connection connection);
    QCoro::Task<MetaResult> confirm(Ms365Connection connection, QString code);
    QCoro::Task<MetaResult> disconnect(Ms365Connection connection);

    const QString &baseUrl() const { return m_baseUrl; }

    // The saved list in its order; entries that do not read or whose secret is found nowhere are
    // left out.
    static QCoro::Task<QList<Ms365Connection>> saved(ConnectionStore &store);
    // Replaces any entry with the same identifier by `connection`, placed at the end. Like
    // remove, it writes the whole list: secrets that older versions left in it move to the
    // protected store first and leave the list (those the protected store does not take stay).
    static QCoro::Task<> keep(ConnectionStore &store, Ms365Connection connection);
    static QCoro::Task<> remove(ConnectionStore &store, QString id);

    // None when the record is missing or any part of it does not read ("started" that is not a
    // date and time included).
    static QCoro::Task<std::optional<Ms365Pending>> pending(ConnectionStore &store);
    // None removes the record.
    static QCoro::Task<> savePending(ConnectionStore &store, std::optional<Ms365Pending> pending);

    static bool isGone(const MetaResult &result);
    static QString message(const MetaResult &result, const QString &baseUrl);

  private:
    QCoro::Task<MetaResult> post(QString path, Json body);

    QString m_baseUrl;
    MakerServiceHttp m_http;
};

} // namespace vp
