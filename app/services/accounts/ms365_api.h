#pragma once

#include "models/accounts/ms365_connection.h"
#include "services/accounts/account_api_of.h"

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
// ConnectionStore: the frame of AccountApiOf. Several organisations can be linked at once: the
// saved list is one array of records, each organisation's secret in a protected entry of its own
// (and one for the pending link). The store operations fail with the store's UserError.
class Ms365Api : public AccountApiOf<Ms365Api>
{
  public:
    static constexpr const char *savedKey = "ms365_connections_v1";
    static constexpr const char *pendingKey = "ms365_pending_v1";
    static const LinkedService service;

    // With HttpTimeLimits::officeCall.
    using AccountApiOf::AccountApiOf;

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
};

} // namespace vp
