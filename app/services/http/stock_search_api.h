#pragma once

#include "models/lookups/stock_candidate.h"
#include "services/http/lookup_http.h"
#include "services/http/service_error.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

namespace vp {

struct ApiKeys;

// Market-symbol search for the stock items. Failures leave as ServiceError only.
// A call uses the client only until its request has gone: dropping the client ends the request.
class StockSearchApi
{
  public:
    explicit StockSearchApi(const ApiKeys &keys, LookupOptions options = {});

    // Symbols matching `query`, in the service's order; none, without a request, for a blank
    // query.
    QCoro::Task<QList<StockCandidate>> search(QString query);

  private:
    QString m_key;
    QString m_host;
    LookupHttp m_http;
};

} // namespace vp
