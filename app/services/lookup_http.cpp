/*
 * Sends HTTP requests for the lookup services through one QNetworkAccessManager per LookupHttp and
 * reduces each to a LookupAnswer: a failure kind, an optional status and a capped body. send
 * checks the URL, creates an Exchange that issues the request and arms its timers, then awaits the
 * exchange's over signal. The Exchange reads the reply as it arrives, enforces the byte limit and
 * timeouts, and settles the answer once, in finish. Helpers build service URLs from a host setting
 * (https, or http only toward loopback), compute origins, read JSON fields and phrase failures in
 * French.
 */
#include "services/lookup_http.h"

#include "config/api_keys.h"
#include "services/reply_release.h"

#include <QDir>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorosignal.h>

namespace vp {

namespace {

using std::chrono::milliseconds;

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Only network errors with a distinct message get their own kind; all others read as a generic
// network failure.
LookupFailure failureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return LookupFailure::refused;
    case QNetworkReply::HostNotFoundError:
        return LookupFailure::hostNotFound;
    case QNetworkReply::TimeoutError:
        return LookupFailure::timeout;
    case QNetworkReply::SslHandshakeFailedError:
        return LookupFailure::tls;
    case QNetworkReply::RemoteHostClosedError:
        return LookupFailure::closed;
    case QNetworkReply::OperationCanceledError:
        return LookupFailure::cancelled;
    default:
        return LookupFailure::network;
    }
}

// Specific codes come first, then ranges: 503 gives "erreur du service", 302 gives "redirection
// non suivie", and 418 gets the generic wording.
QString statusDescription(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("requête refusée par le service");
    case 401:
        return QStringLiteral("accès non autorisé");
    case 403:
        return QStringLiteral("accès interdit");
    case 404:
        return QStringLiteral("ressource introuvable");
    case 429:
        return QStringLiteral("trop de requêtes");
    default:
        break;
    }
    if (status >= 500) return QStringLiteral("erreur du service");
    if (status >= 300 && status < 400) return QStringLiteral("redirection non suivie");
    return QStringLiteral("réponse inattendue du service");
}

// One exchange through the network library, awaited by the coroutine of LookupHttp::send. It
// says it is over from the event loop, never from inside a reply's signal, so the coroutine may
// drop the exchange and its reply at once.
class Exchange : public QObject
{
    Q_OBJECT

  public:
    Exchange(QNetworkAccessManager &manager, const LookupRequest &request,
             const LookupOptions &options)
        : m_limits(request.limits), m_maxBytes(request.maxBytes)
    {
        m_timer.setSingleShot(true);
        // m_timer is the idle limit, restarted at each sign of progress; m_total runs only when
        // request.total is set and bounds the whole exchange.
        connect(&m_timer, &QTimer::timeout, this, [this] { finish(LookupFailure::timeout); });
        if (request.total) {
            m_total.setSingleShot(true);
            connect(&m_total, &QTimer::timeout, this, [this] { finish(LookupFailure::timeout); });
            m_total.start(*request.total);
        }
        // If the manager is destroyed with its client, the exchange ends as cancelled instead of
        // waiting on a reply that is gone.
        connect(&manager, &QObject::destroyed, this, [this] { finish(LookupFailure::cancelled); });

        QNetworkRequest networkRequest(request.url);
        // Requests carry keys: an answer that sends them elsewhere is a failed answer.
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                    QNetworkRequest::ManualRedirectPolicy);
        if (options.tls) networkRequest.setSslConfiguration(*options.tls);
        for (const auto &[name, value] : request.headers) {
            networkRequest.setRawHeader(name, value);
        }
        if (!request.contentType.isEmpty()) {
            networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        }
        // Any method other than GET goes through sendCustomRequest, with its body.
        if (request.method == "GET") {
            m_reply = manager.get(networkRequest);
        } else {
            m_reply = manager.sendCustomRequest(networkRequest, request.method, request.body);
        }
        // The send limit covers the time until the request is out; after that, each wait is
        // bounded by the receive limit.
        connect(m_reply, &QNetworkReply::requestSent, this, [this] { arm(m_limits.receive); });
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { onHead(); });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { onReadable(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { onFinished(); });
        // When no send limit is set, the receive limit also covers sending.
        arm(m_limits.send.value_or(m_limits.receive));
    }

    ~Exchange() override { release(); }

    bool isOver() const { return m_done; }
    LookupAnswer takeAnswer() { return std::move(m_answer); }

  signals:
    // Emitted from the event loop once the answer is in.
    void over();

  private:
    void arm(milliseconds limit)
    {
        if (!m_done) m_timer.start(limit);
    }

    void onHead()
    {
        arm(m_limits.receive);
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the limit marks the overflow at once. Only a success status ends
        // the exchange here, so an error status is still reported later, with its body dropped.
        if (length.isValid() && length.toLongLong() > m_maxBytes) {
            m_overflow = true;
            if (isSuccess()) finish(LookupFailure::tooLarge);
        }
    }

    void onReadable()
    {
        arm(m_limits.receive);
        readAvailable();
        if (m_overflow && isSuccess()) finish(LookupFailure::tooLarge);
    }

    // A failed answer may be bigger than the limit: its status is still worth reporting, only
    // its body is dropped.
    void readAvailable()
    {
        if (m_overflow) {
            // Bytes past the limit are skipped, so the reply's buffer does not keep growing.
            m_reply->skip(m_reply->bytesAvailable());
            return;
        }
        m_answer.body += m_reply->readAll();
        // The body is cleared as soon as it passes the limit, so after this step the stored body
        // is at most maxBytes.
        if (m_answer.body.size() > m_maxBytes) {
            m_overflow = true;
            m_answer.body.clear();
        }
    }

    std::optional<int> status() const
    {
        const QVariant value = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!value.isValid()) return std::nullopt;
        return value.toInt();
    }

    bool isSuccess() const
    {
        const std::optional<int> code = status();
        return code && *code >= 200 && *code < 300;
    }

    void onFinished()
    {
        if (m_done) return;
        readAvailable();
        const std::optional<int> code = status();
        // A non-2xx status is checked before the network error Qt also reports for it, so the
        // status reaches the caller. A 3xx also keeps its Location, because redirects are not
        // followed.
        if (code && (*code < 200 || *code >= 300)) {
            m_answer.status = code;
            if (*code >= 300 && *code < 400) m_answer.location = m_reply->rawHeader("Location");
            finish(LookupFailure::status);
            return;
        }
        if (m_reply->error() != QNetworkReply::NoError) {
            finish(failureOf(m_reply->error()));
            return;
        }
        // No error but no status means that no HTTP answer was read.
        if (!code) {
            finish(LookupFailure::network);
            return;
        }
        finish(m_overflow ? LookupFailure::tooLarge : LookupFailure::none);
    }

    void finish(LookupFailure failure)
    {
        // Only the first call counts: either timer, the manager's destruction and the reply's
        // finished signal can all reach finish.
        if (m_done) return;
        m_done = true;
        m_answer.failure = failure;
        // Status and body are kept only for a success or a status failure.
        if (failure != LookupFailure::none && failure != LookupFailure::status) {
            m_answer.status.reset();
            m_answer.body.clear();
        }
        m_timer.stop();
        m_total.stop();
        release();
        // The over signal is queued, so it is emitted from the event loop after the reply's
        // handlers have returned; the awaiting coroutine may then delete this exchange.
        QMetaObject::invokeMethod(this, &Exchange::over, Qt::QueuedConnection);
    }

    void release() { releaseReply(m_reply, this); }

    LookupLimits m_limits;
    qint64 m_maxBytes;
    QTimer m_timer;
    QTimer m_total;
    QPointer<QNetworkReply> m_reply;
    LookupAnswer m_answer;
    bool m_overflow = false;
    bool m_done = false;
};

} // namespace

LookupOptions LookupOptions::uniform(milliseconds limit)
{
    LookupOptions options;
    // Every limit gets `limit` for both sending and receiving, except the photo download, which
    // has no separate send limit.
    options.search = options.photoSearch = options.downloadNotice = {limit, limit};
    options.photoDownload = {std::nullopt, limit};
    return options;
}

QString LookupAnswer::description() const
{
    switch (failure) {
    case LookupFailure::none:
    // none and network fall through to the generic wording after the switch.
    case LookupFailure::network:
        break;
    case LookupFailure::badAddress:
        return QStringLiteral("adresse du service invalide");
    case LookupFailure::timeout:
        return QStringLiteral("délai dépassé");
    case LookupFailure::refused:
        return QStringLiteral("connexion refusée");
    case LookupFailure::hostNotFound:
        return QStringLiteral("serveur introuvable");
    case LookupFailure::tls:
        return QStringLiteral("connexion sécurisée impossible");
    case LookupFailure::closed:
        return QStringLiteral("connexion interrompue par le serveur");
    case LookupFailure::tooLarge:
        return QStringLiteral("réponse trop volumineuse");
    case LookupFailure::unreadable:
        return QStringLiteral("réponse illisible");
    case LookupFailure::status:
        return statusDescription(status.value_or(0));
    case LookupFailure::cancelled:
        return QStringLiteral("requête annulée");
    }
    return QStringLiteral("erreur réseau");
}

QString LookupAnswer::codePart() const
{
    if (failure != LookupFailure::status || !status) return {};
    return QStringLiteral(" (code %1)").arg(*status);
}

// A parse failure turns the answer into an unreadable failure and drops its status, so
// description() then reports an unreadable answer and codePart() is empty.
std::optional<Json> LookupAnswer::json()
{
    std::optional<Json> parsed = json::parse(body);
    if (!parsed) {
        failure = LookupFailure::unreadable;
        status.reset();
    }
    return parsed;
}

LookupHttp::LookupHttp(LookupOptions options)
    : m_options(std::move(options)), m_manager(std::make_unique<QNetworkAccessManager>())
{
    // The manager does not delete finished replies; each Exchange releases its own reply.
    m_manager->setAutoDeleteReplies(false);
}

LookupHttp::~LookupHttp() = default;

std::optional<QUrl> LookupHttp::serviceUrl(const QString &hostSetting, const QString &path,
                                           const QList<QPair<QString, QString>> &query)
{
    const QString setting = hostSetting.trimmed();
    if (setting.isEmpty()) return std::nullopt;
    QUrl url(setting.contains(QLatin1String("://")) ? setting
                                                    : QStringLiteral("https://") + setting,
             QUrl::StrictMode);
    // Only a bare origin is accepted. User info, a query, a fragment or any path other than "/"
    // rejects the setting, because the path comes from the caller.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment() || (!url.path().isEmpty() && url.path() != QLatin1String("/"))) {
        return std::nullopt;
    }
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") &&
        !(scheme == QLatin1String("http") && isLoopbackHost(url.host()))) {
        return std::nullopt;
    }
    url.setPath(path);
    if (!query.isEmpty()) {
        QUrlQuery items;
        for (const auto &[key, value] : query) {
            // Keys and values are percent-encoded first, so characters such as "&", "=" or "+" in
            // a city name stay inside their value.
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
    if (!request.url.isValid() || request.url.host().isEmpty()) {
        // No exchange is created for an unusable URL.
        co_return LookupAnswer{LookupFailure::badAddress, std::nullopt, {}};
    }
    // A zero or negative maxBytes means the client-wide maxAnswerBytes.
    if (request.maxBytes <= 0) request.maxBytes = m_options.maxAnswerBytes;
    // The exchange starts before the first suspension, while the caller still holds this client.
    auto exchange = std::make_unique<Exchange>(*m_manager, request, m_options);
    // The answer is taken only after over has been emitted; an exchange that is already over skips
    // the wait.
    if (!exchange->isOver()) co_await qCoro(exchange.get(), &Exchange::over);
    co_return exchange->takeAnswer();
}

QString LookupHttp::settingsFileText()
{
    return QDir::toNativeSeparators(ApiKeys::defaultPath());
}

QString LookupHttp::text(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    // Absent and non-string fields both read as an empty string, so callers cannot tell the two
    // apart.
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
    // For example, a 401 gives "Recherche impossible (code 401) : accès non autorisé. Vérifiez la
    // clé OpenWeatherMap dans " followed by the settings path and a period.
    return QStringLiteral("Recherche impossible") + answer.codePart() + QStringLiteral(" : ") +
           answer.description() + QStringLiteral(". Vérifiez la clé ") + serviceName +
           QStringLiteral(" dans ") + LookupHttp::settingsFileText() + QLatin1Char('.');
}

} // namespace vp

#include "lookup_http.moc"
