#pragma once

#include "models/lookups/city_candidate.h"
#include "services/http/lookup_http.h"
#include "services/http/service_error.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

namespace vp {

struct ApiKeys;

// City search and current-weather check on the weather service, for the forms of the weather
// items. Failures leave as ServiceError only. A call uses the client only until
// its request has gone: dropping the client ends the request.
class WeatherGeocodingApi
{
  public:
    explicit WeatherGeocodingApi(const ApiKeys &keys, LookupOptions options = {});

    // Up to five cities matching `query`, in the service's order; none, without a request, for a
    // blank query.
    QCoro::Task<QList<CityCandidate>> search(QString query);
    // "13°, ciel dégagé": the weather now in `city` (a CityCandidate::queryValue). An empty city
    // is asked too: the service's refusal is the answer the form shows.
    QCoro::Task<QString> currentSummary(QString city);

  private:
    QString m_key;
    QString m_host;
    LookupHttp m_http;
};

} // namespace vp
