/*
 * Searches the market-data service for symbols matching a query and turns its failures into French
 * messages. search trims the query and sends the key as a query parameter. It throws ServiceError
 * for a missing key, a failed answer, or a 200 answer whose status is "error". Otherwise
 * readSymbols keeps each entry that has a symbol. answeredErrorText and failureText choose between
 * quota wording and key wording, the first from the body's code, the second from the HTTP status.
 */
#include "services/http/stock_search_api.h"

#include "config/api_keys.h"

namespace vp {

namespace {

const QString kQuota = QStringLiteral(
    "Quota gratuit Twelve Data atteint (800 recherches/consultations de cours par jour, ou 8 par "
    "minute, partagées entre tous les écrans). Réessayez dans quelques instants");

// The service says "error" in a 200 answer when the key is refused or the quota is spent.
QString answeredErrorText(const Json &answer)
{
    const Json *code = json::find(answer, "code");
    // A body code of 429 means the quota is spent, and the message adds advice to cut searches.
    // Any other code, or none, is read as a refused key or a wrong symbol.
    if (code && code->is_number() && json::numberToInteger<int>(*code) == 429) {
        return kQuota +
               QStringLiteral(", ou limitez le nombre de recherches et d'items \"bourse\" en "
                              "attendant.");
    }
    return QStringLiteral("Recherche impossible : la clé Twelve Data semble invalide, ou le titre "
                          "recherché est incorrect. Vérifiez la clé dans ") +
           LookupHttp::settingsFileText() + QLatin1Char('.');
}

QString failureText(const LookupAnswer &answer)
{
    // For a 401, codePart gives " (code 401)", so the text begins "Recherche impossible (code 401)
    // : la clé Twelve Data…".
    if (answer.status == 401 || answer.status == 403) {
        return QStringLiteral("Recherche impossible") + answer.codePart() +
               QStringLiteral(" : la clé Twelve Data semble invalide. Vérifiez-la dans ") +
               LookupHttp::settingsFileText() + QLatin1Char('.');
    }
    // An HTTP 429 gets the quota text alone, without the advice that the in-body 429 adds.
    if (answer.status == 429) return kQuota + QLatin1Char('.');
    // Other statuses and transport failures get the shared search wording.
    return searchFailureText(answer, QStringLiteral("Twelve Data"));
}

QList<StockCandidate> readSymbols(const Json &answer)
{
    QList<StockCandidate> symbols;
    const Json *data = LookupHttp::arrayAt(answer, "data");
    if (!data) return symbols;
    for (const Json &entry : *data) {
        // Non-object entries are skipped before any field is read.
        if (!entry.is_object()) continue;
        const QString symbol = LookupHttp::text(entry, "symbol");
        if (symbol.isEmpty()) continue;
        QString country = LookupHttp::text(entry, "country");
        // A symbol with no country is labelled by its exchange instead; if both are empty, the
        // label is empty.
        if (country.isEmpty()) country = LookupHttp::text(entry, "exchange");
        symbols.append({symbol, LookupHttp::text(entry, "instrument_name"), country});
    }
    return symbols;
}

} // namespace

StockSearchApi::StockSearchApi(const ApiKeys &keys, LookupOptions options)
    : m_key(keys.twelveDataApiKey), m_host(keys.twelveDataHost), m_http(std::move(options))
{}

QCoro::Task<QList<StockCandidate>> StockSearchApi::search(QString query)
{
    query = query.trimmed();
    if (query.isEmpty()) co_return {};
    if (m_key.trimmed().isEmpty())
        throw ServiceError(missingKeyText(QStringLiteral("Twelve Data")));
    LookupRequest request;
    request.url = LookupHttp::serviceUrl(
                      m_host, QStringLiteral("/symbol_search"),
                      {{QStringLiteral("symbol"), query}, {QStringLiteral("apikey"), m_key}})
                      .value_or(QUrl());
    request.limits = m_http.options().search;
    LookupAnswer answer = co_await m_http.send(std::move(request));
    std::optional<Json> body = answer.ok() ? answer.json() : std::nullopt;
    if (!answer.ok()) throw ServiceError(failureText(answer));
    // This is checked even after a success status, since refusals arrive inside a 200 answer.
    if (LookupHttp::text(*body, "status") == QLatin1String("error")) {
        throw ServiceError(answeredErrorText(*body));
    }
    co_return readSymbols(*body);
}

} // namespace vp
