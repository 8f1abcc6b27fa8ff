/*
 * Wraps HttpTransport for the lookup clients. serviceUrl builds and checks a service's address
 * from a host setting. send turns a LookupRequest into an HttpRequest and reduces the HttpResponse
 * to a LookupAnswer through answerOf. The static readers pick typed values out of parsed JSON, and
 * the two free functions build the French failure texts from the answer's codePart and
 * description.
 */
#include "services/http/lookup_http.h"

#include "config/api_keys.h"

#include <QDir>

namespace vp {

namespace {

using std::chrono::milliseconds;

// A whole answer keeps its status, its bytes and, for 3xx only, its Location. Any other failure
// keeps only its kind, with status 0. A tooLarge answer with a status such as 500 keeps that
// status with failure none, so failedStatus and description report the 500. A tooLarge 200 stays a
// failure.
LookupAnswer answerOf(HttpResponse response)
{
    LookupAnswer answer;
    // A failed answer keeps its status even when its body was too large to read.
    if (response.answered() || (response.failure == HttpFailure::tooLarge && response.status > 0 &&
                                !isSuccessStatus(response.status))) {
        answer.status = response.status;
        answer.bytes = std::move(response.body);
        if (response.status >= 300 && response.status < 400) {
            answer.location = std::move(response.location);
        }
    } else {
        answer.failure = response.failure;
    }
    return answer;
}

} // namespace

// Only the four time limits change; the byte limits and the trusted authorities keep their
// defaults.
LookupOptions LookupOptions::uniform(milliseconds limit)
{
    LookupOptions options;
    options.search = options.photoSearch = options.downloadNotice = options.photoDownload =
        HttpTimeLimits::uniform(limit);
    return options;
}

// m_options is declared first, so it is filled before the transport reads its authorities; the
// moved-from parameter is never read.
LookupHttp::LookupHttp(LookupOptions options)
    : m_options(std::move(options)),
      m_transport(std::make_unique<HttpTransport>(m_options.trustedAuthorities))
{}

LookupHttp::~LookupHttp() = default;

std::optional<QUrl> LookupHttp::serviceUrl(const QString &hostSetting, const QString &path,
                                           const QList<QPair<QString, QString>> &query)
{
    const QString setting = hostSetting.trimmed();
    if (setting.isEmpty()) return std::nullopt;
    QUrl url(setting.contains(QLatin1String("://")) ? setting
                                                    : QStringLiteral("https://") + setting,
             QUrl::StrictMode);
    // The setting must name only scheme, host and port. "host/v2", a user name or a query give
    // none, so the path comes from `path` alone.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment() || (!url.path().isEmpty() && url.path() != QLatin1String("/"))) {
        return std::nullopt;
    }
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") &&
        !(scheme == QLatin1String("http") && HttpTransport::isLoopbackHost(url.host()))) {
        return std::nullopt;
    }
    url.setPath(path);
    if (!query.isEmpty()) {
        QUrlQuery items;
        for (const auto &[key, value] : query) {
            items.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                               QString::fromLatin1(QUrl::toPercentEncoding(value)));
        }
        url.setQuery(items);
    }
    return url;
}

QString LookupHttp::origin(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https")  ? 443
                            : scheme == QLatin1String("http") ? 80
                                                              : -1;
    return scheme + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') +
           QString::number(url.port(defaultPort));
}

QCoro::Task<LookupAnswer> LookupHttp::send(LookupRequest request)
{
    // An address with no host fails here without reaching the transport.
    if (!request.url.isValid() || request.url.host().isEmpty()) {
        LookupAnswer answer;
        answer.failure = HttpFailure::badAddress;
        co_return answer;
    }
    HttpRequest http{.method = request.method,
                     .url = request.url,
                     .headers = request.headers,
                     .limits = request.limits,
                     .maxAnswerBytes =
                         request.maxBytes > 0 ? request.maxBytes : m_options.maxAnswerBytes,
                     .peers = request.peers};
    // Content-Type is appended after the caller's own headers.
    if (!request.contentType.isEmpty()) http.headers.append({"Content-Type", request.contentType});
    // Every method but GET carries the body as one part, even an empty one, so a POST with no body
    // still sends a Content-Length.
    if (request.method != "GET") http.body.push_back({.bytes = request.body});
    // The exchange starts before the first suspension, while the caller still holds this client.
    QCoro::Task<HttpResponse> sending = m_transport->send(std::move(http));
    HttpResponse response = co_await sending;
    co_return answerOf(std::move(response));
}

QString LookupHttp::settingsFileText()
{
    return QDir::toNativeSeparators(ApiKeys::defaultPath());
}

QString LookupHttp::text(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    // A value of another type, such as the number 5, reads as empty, the same as a missing key.
    if (!value || !value->is_string()) return {};
    return QString::fromStdString(value->get<std::string>());
}

const Json *LookupHttp::objectAt(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    return value && value->is_object() ? value : nullptr;
}

const Json *LookupHttp::arrayAt(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    return value && value->is_array() ? value : nullptr;
}

QString searchFailureText(const LookupAnswer &answer, const QString &serviceName)
{
    // A 404 gives "Recherche impossible (code 404) : ressource introuvable. Vérifiez la clé …". A
    // timeout has no code part.
    return QStringLiteral("Recherche impossible") + answer.codePart() + QStringLiteral(" : ") +
           answer.description() + QStringLiteral(". Vérifiez la clé ") + serviceName +
           QStringLiteral(" dans ") + LookupHttp::settingsFileText() + QLatin1Char('.');
}

QString missingKeyText(const QString &serviceName)
{
    return QStringLiteral("Recherche impossible : la clé ") + serviceName +
           QStringLiteral(" manque dans ") + LookupHttp::settingsFileText() + QLatin1Char('.');
}

} // namespace vp
