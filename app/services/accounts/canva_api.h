#pragma once

#include "models/accounts/canva_connection.h"
#include "models/accounts/canva_design.h"
#include "services/accounts/account_api_of.h"
#include "services/accounts/link_records.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

namespace vp {

// One page of the account's designs, and what asks for the next one (empty when there is none).
struct CanvaDesignPage
{
    MakerAnswer result;
    QList<CanvaDesign> designs;
    QString continuation;

    bool ok() const { return result.status == 200; }
};

// The client of the maker's web service for the establishment's Canva account: the frame of
// AccountApiOf (a link without the code step), unlinking and the design pages.
class CanvaApi : public AccountApiOf<CanvaApi>, public LinkRecords<CanvaApi, CanvaConnection>
{
  public:
    static constexpr const char *savedKey = "canva_connection_v1";
    static constexpr const char *pendingKey = "canva_pending_v1";
    static const LinkedService service;

    // With HttpTimeLimits::canvaCall.
    using AccountApiOf::AccountApiOf;

    // "query" goes only when the search text is not blank, trimmed; "continuation" only when it
    // is not empty.
    QCoro::Task<MakerAnswer> designs(CanvaConnection connection, QString continuation,
                                     QString search);

    // One page read from `designs`; an answer saying the account is no longer linked removes the
    // saved connection.
    QCoro::Task<CanvaDesignPage> designPage(ConnectionStore &store, CanvaConnection connection,
                                            QString continuation, QString search);
    // Posts the unlinking and forgets the saved connection on any answer but a failure of the
    // service itself. Without an answer, or after a 5xx, the connection is kept
    // (AccountApi::disconnectKept): its secret is what lets a later try withdraw the authorisation.
    QCoro::Task<MakerAnswer> unlink(ConnectionStore &store, CanvaConnection connection);

    // The designs of a page answer that read, in order.
    static QList<CanvaDesign> designsOf(const MakerAnswer &result);
};

} // namespace vp
