#pragma once

#include "models/lookups/place_candidate.h"
#include "services/http/lookup_http.h"
#include "services/http/service_error.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

namespace vp {

struct ApiKeys;

// Place and business search, for the review items. Failures leave as ServiceError
// only. A call uses the client only until its request has gone: dropping the client ends the
// request.
class GooglePlacesApi
{
  public:
    explicit GooglePlacesApi(const ApiKeys &keys, LookupOptions options = {});

    // Places matching `query`, in the service's order; none, without a request, for a blank
    // query.
    QCoro::Task<QList<PlaceCandidate>> searchText(QString query);

    // Longest part of the service's own error message quoted to the user.
    static constexpr int maxQuotedMessage = 300;

  private:
    QString m_key;
    QString m_host;
    LookupHttp m_http;
};

} // namespace vp
