#pragma once

#include "models/lookups/station_candidate.h"
#include "services/http/lookup_http.h"
#include "services/http/service_error.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

namespace vp {

struct ApiKeys;

// Railway-station search on the rail open-data service, for the departure boards. Failures
// leave as ServiceError only. A call uses the client only until its request has
// gone: dropping the client ends the request.
class SncfStationsApi
{
  public:
    explicit SncfStationsApi(const ApiKeys &keys, LookupOptions options = {});

    // Up to eight stations matching `query`, in the service's order; none, without a request,
    // for a blank query.
    QCoro::Task<QList<StationCandidate>> search(QString query);

  private:
    QString m_key;
    QString m_host;
    LookupHttp m_http;
};

} // namespace vp
