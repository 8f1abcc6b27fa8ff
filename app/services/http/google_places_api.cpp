/*
 * Searches places by free text and turns the outcome into candidates or a French error. searchText
 * trims the query, sends a POST to /v1/places:searchText through LookupHttp with the key and
 * field-mask headers, then either reads the "places" array with readPlaces or throws ServiceError
 * built by failureText. failureText quotes the service's own message when serviceMessage finds
 * one, and otherwise uses the answer's description.
 */
#include "services/http/google_places_api.h"

#include "config/api_keys.h"

namespace vp {

namespace {

// The service's message of a failed answer ({"error": {"message": …}}), cut to a readable size.
QString serviceMessage(const LookupAnswer &answer)
{
    // Only a failed status can carry a service message; other failures are described by
    // failureText alone.
    if (!answer.failedStatus()) return {};
    const std::optional<Json> body = json::parse(answer.bytes);
    if (!body) return {};
    const Json *error = LookupHttp::objectAt(*body, "error");
    if (!error) return {};
    QString message = LookupHttp::text(*error, "message");
    // The cut counts UTF-16 units, stepping back one when the last kept unit is a high surrogate
    // so no pair is split: with the default of 300, a pair at units 299 and 300 leaves 299 units
    // plus "…".
    if (message.size() > GooglePlacesApi::maxQuotedMessage) {
        qsizetype end = GooglePlacesApi::maxQuotedMessage;
        if (message.at(end - 1).isHighSurrogate()) --end;
        message = message.left(end) + QStringLiteral("…");
    }
    return message;
}

QString failureText(const LookupAnswer &answer)
{
    const QString message = serviceMessage(answer);
    // With no service message the reason reads " : <description>."; otherwise the message is
    // quoted after the status part.
    const QString reason =
        message.isEmpty()
            ? QStringLiteral(" : ") + answer.description() + QLatin1Char('.')
            : QStringLiteral(". Google indique : \"") + message + QStringLiteral("\".");
    return QStringLiteral("Recherche impossible") + answer.codePart() + reason +
           QStringLiteral(
               "\n\nCauses les plus courantes pour ce type d'erreur : \"Places API (New)\" pas "
               "activée sur le projet Google Cloud (l'ancienne \"Places API\" ne suffit pas, ce "
               "sont deux API distinctes), facturation non configurée sur le projet (obligatoire "
               "même pour rester dans le quota gratuit), ou une restriction de la clé qui exclut "
               "\"Places API (New)\". Vérifiez ces trois points dans Google Cloud Console, ou la "
               "clé elle-même dans ") +
           LookupHttp::settingsFileText() + QLatin1Char('.');
}

QList<PlaceCandidate> readPlaces(const Json &answer)
{
    QList<PlaceCandidate> places;
    const Json *entries = LookupHttp::arrayAt(answer, "places");
    if (!entries) return places;
    for (const Json &entry : *entries) {
        PlaceCandidate place;
        place.id = LookupHttp::text(entry, "id");
        // Entries without an id are skipped; a missing name or address stays empty.
        if (place.id.isEmpty()) continue;
        if (const Json *name = LookupHttp::objectAt(entry, "displayName")) {
            place.name = LookupHttp::text(*name, "text");
        }
        place.address = LookupHttp::text(entry, "formattedAddress");
        places.append(std::move(place));
    }
    return places;
}

} // namespace

GooglePlacesApi::GooglePlacesApi(const ApiKeys &keys, LookupOptions options)
    : m_key(keys.googleApiKey), m_host(keys.googlePlacesHost), m_http(std::move(options))
{}

QCoro::Task<QList<PlaceCandidate>> GooglePlacesApi::searchText(QString query)
{
    query = query.trimmed();
    if (query.isEmpty()) co_return {};
    // A blank key fails here, before any request is sent.
    if (m_key.trimmed().isEmpty()) throw ServiceError(missingKeyText(QStringLiteral("Google")));
    LookupRequest request;
    request.method = "POST";
    // When serviceUrl gives no URL for the host, an empty QUrl is sent.
    request.url =
        LookupHttp::serviceUrl(m_host, QStringLiteral("/v1/places:searchText")).value_or(QUrl());
    request.headers = {
        {"X-Goog-Api-Key", m_key.toUtf8()},
        {"X-Goog-FieldMask", "places.id,places.displayName,places.formattedAddress"}};
    request.contentType = "application/json";
    const Json body = {{"textQuery", query.toStdString()}, {"languageCode", "fr"}};
    request.body = QByteArray::fromStdString(body.dump());
    request.limits = m_http.options().search;
    LookupAnswer answer = co_await m_http.send(std::move(request));
    std::optional<Json> parsed = answer.ok() ? answer.json() : std::nullopt;
    if (!answer.ok()) throw ServiceError(failureText(answer));
    co_return readPlaces(*parsed);
}

} // namespace vp
