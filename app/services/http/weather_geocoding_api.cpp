/*
 * Builds geocoding and current-weather requests for the weather service through LookupHttp. It
 * awaits each answer and turns it into city candidates or a short French summary, and any failure
 * raises ServiceError with a French sentence. Both calls share the key, host and HTTP client set
 * at construction. Each builds its URL with serviceUrl, sends it with the search limits, and
 * parses the JSON body only once the exchange has succeeded.
 */
#include "services/http/weather_geocoding_api.h"

#include "config/api_keys.h"

#include <cmath>

namespace vp {

namespace {

// The same wording is used for an unparseable body and for a temperature that is missing or out of
// range, so the user sees one message for any malformed weather answer.
const QString kUnreadableWeather = QStringLiteral("Réponse météo illisible.");

// A temperature beyond this is no temperature: the answer is not what it should be.
constexpr double kMaxTemperature = 1000.0;

// Keeps object entries that have a non-empty name, in the service's order. Entries of another type
// or without a name are dropped, and an answer that is not an array gives an empty list. A state
// is kept only when it is present as a string, so an absent state and a non-string one both give
// none. The country is read as text and may be empty.
QList<CityCandidate> readCities(const Json &answer)
{
    QList<CityCandidate> cities;
    if (!answer.is_array()) return cities;
    for (const Json &entry : answer) {
        if (!entry.is_object()) continue;
        const QString name = LookupHttp::text(entry, "name");
        if (name.isEmpty()) continue;
        std::optional<QString> state;
        if (const Json *value = json::find(entry, "state"); value && value->is_string()) {
            state = LookupHttp::text(entry, "state");
        }
        cities.append(CityCandidate(name, state, LookupHttp::text(entry, "country")));
    }
    return cities;
}

// The cases are checked in order: an unparseable body first, then 401 for a refused key and 404
// for an unknown city. Any other failure gets the generic sentence, with the code appended only
// for a status failure; a 500 reads "service météo injoignable (code 500)".
QString weatherFailureText(const LookupAnswer &answer)
{
    if (answer.unreadable) return kUnreadableWeather;
    if (answer.status == 401) return QStringLiteral("la clé OpenWeatherMap est refusée (code 401)");
    if (answer.status == 404) return QStringLiteral("ville inconnue du service météo (code 404)");
    return QStringLiteral("service météo injoignable") + answer.codePart();
}

} // namespace

WeatherGeocodingApi::WeatherGeocodingApi(const ApiKeys &keys, LookupOptions options)
    : m_key(keys.openWeatherMapApiKey), m_host(keys.openWeatherMapHost), m_http(std::move(options))
{}

QCoro::Task<QList<CityCandidate>> WeatherGeocodingApi::search(QString query)
{
    query = query.trimmed();
    // A blank query returns before the key check, so an empty search needs no key.
    if (query.isEmpty()) co_return {};
    if (m_key.trimmed().isEmpty())
        throw ServiceError(missingKeyText(QStringLiteral("OpenWeatherMap")));
    LookupRequest request;
    // A host setting that serviceUrl rejects becomes an empty QUrl, which send answers with a
    // badAddress failure instead of sending a request.
    request.url = LookupHttp::serviceUrl(m_host, QStringLiteral("/geo/1.0/direct"),
                                         {{QStringLiteral("q"), query},
                                          {QStringLiteral("limit"), QStringLiteral("5")},
                                          {QStringLiteral("appid"), m_key}})
                      .value_or(QUrl());
    request.limits = m_http.options().search;
    LookupAnswer answer = co_await m_http.send(std::move(request));
    // json() runs only after a successful exchange and before the test below; on an unparseable
    // body it sets the answer's failure to unreadable and clears its status.
    std::optional<Json> body = answer.ok() ? answer.json() : std::nullopt;
    if (!answer.ok()) {
        throw ServiceError(searchFailureText(answer, QStringLiteral("OpenWeatherMap")));
    }
    co_return readCities(*body);
}

QCoro::Task<QString> WeatherGeocodingApi::currentSummary(QString city)
{
    LookupRequest request;
    request.url = LookupHttp::serviceUrl(m_host, QStringLiteral("/data/2.5/weather"),
                                         {{QStringLiteral("q"), city.trimmed()},
                                          {QStringLiteral("units"), QStringLiteral("metric")},
                                          {QStringLiteral("lang"), QStringLiteral("fr")},
                                          {QStringLiteral("appid"), m_key}})
                      .value_or(QUrl());
    request.limits = m_http.options().search;
    LookupAnswer answer = co_await m_http.send(std::move(request));
    std::optional<Json> body = answer.ok() ? answer.json() : std::nullopt;
    if (!answer.ok()) throw ServiceError(weatherFailureText(answer));

    // A missing or non-object "main", a missing "temp" or a non-numeric one all end as the same
    // unreadable failure.
    const Json *main = LookupHttp::objectAt(*body, "main");
    const Json *temperature = main ? json::find(*main, "temp") : nullptr;
    if (!temperature || !temperature->is_number()) throw ServiceError(kUnreadableWeather);
    const double degrees = temperature->get<double>();
    // NaN, infinities and magnitudes above kMaxTemperature are rejected before the cast to long
    // long.
    if (!std::isfinite(degrees) || std::fabs(degrees) > kMaxTemperature) {
        throw ServiceError(kUnreadableWeather);
    }
    // std::round takes halves away from zero: -0.5 reads -1, as on a thermometer display.
    QString summary =
        QString::number(static_cast<long long>(std::round(degrees))) + QStringLiteral("°");
    // Only the first weather entry's description is used; without it the summary is the degrees
    // alone, e.g. 12.6 gives "13°".
    if (const Json *weather = LookupHttp::arrayAt(*body, "weather"); weather && !weather->empty()) {
        const QString description = LookupHttp::text(weather->front(), "description");
        if (!description.isEmpty()) summary += QStringLiteral(", ") + description;
    }
    co_return summary;
}

} // namespace vp
