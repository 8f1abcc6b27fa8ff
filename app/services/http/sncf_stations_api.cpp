/*
 * Searches the rail open-data service for stations matching a query and keeps only stop areas that
 * have both an id and a name. A blank query returns nothing without sending a request. A missing
 * key or a failed answer raises ServiceError with French text.
 */
#include "services/http/sncf_stations_api.h"

#include "config/api_keys.h"

namespace vp {

namespace {

QList<StationCandidate> readStations(const Json &answer)
{
    QList<StationCandidate> stations;
    const Json *places = LookupHttp::arrayAt(answer, "places");
    if (!places) return stations;
    for (const Json &entry : *places) {
        // Addresses, streets and points of interest come too: only stop areas are stations.
        if (LookupHttp::text(entry, "embedded_type") != QLatin1String("stop_area")) continue;
        StationCandidate station{LookupHttp::text(entry, "id"), LookupHttp::text(entry, "name")};
        // An entry with an empty id or name is dropped, and the others keep the service's order.
        if (station.id.isEmpty() || station.name.isEmpty()) continue;
        stations.append(std::move(station));
    }
    return stations;
}

} // namespace

SncfStationsApi::SncfStationsApi(const ApiKeys &keys, LookupOptions options)
    : m_key(keys.sncfApiKey), m_host(keys.sncfHost), m_http(std::move(options))
{}

QCoro::Task<QList<StationCandidate>> SncfStationsApi::search(QString query)
{
    query = query.trimmed();
    if (query.isEmpty()) co_return {};
    // The key is checked after the blank-query test, so a blank query succeeds even with no key.
    if (m_key.trimmed().isEmpty()) throw ServiceError(missingKeyText(QStringLiteral("SNCF")));
    // The request asks for at most eight stop areas. For a key abc, the header below is Basic
    // YWJjOg==, which encodes "abc:".
    LookupRequest request;
    request.url = LookupHttp::serviceUrl(m_host, QStringLiteral("/v1/coverage/sncf/places"),
                                         {{QStringLiteral("q"), query},
                                          {QStringLiteral("type[]"), QStringLiteral("stop_area")},
                                          {QStringLiteral("count"), QStringLiteral("8")}})
                      .value_or(QUrl());
    // The key is the user name of basic authentication, with an empty password.
    request.headers.append(
        {"Authorization", "Basic " + (m_key + QLatin1Char(':')).toUtf8().toBase64()});
    request.limits = m_http.options().search;
    LookupAnswer answer = co_await m_http.send(std::move(request));
    // ok() is asked a second time, after json(), so it judges the answer as json() left it. The
    // dereference of body below is reached only past that second check.
    std::optional<Json> body = answer.ok() ? answer.json() : std::nullopt;
    if (!answer.ok()) throw ServiceError(searchFailureText(answer, QStringLiteral("SNCF")));
    co_return readStations(*body);
}

} // namespace vp
