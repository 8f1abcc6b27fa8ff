#include "services/accounts/ms365_api.h"

#include "services/accounts/connection_store.h"
#include "services/accounts/link_flow.h"
#include "services/accounts/secret_kept_error.h"
#include "utils/lenient_json.h"

namespace vp {

namespace {

const std::string kLinkMember = "connection";

QString startedText(const QDateTime &started)
{
    return started.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QDateTime> startedOf(const Json &record)
{
    const std::optional<QString> started = lenient::text(record, "started");
    if (!started) return std::nullopt;
    const QDateTime when = QDateTime::fromString(*started, Qt::ISODateWithMs);
    if (!when.isValid()) return std::nullopt;
    return when;
}

// The change, with the text of a record it had to leave in place naming that record.
QCoro::Task<> keptAs(QCoro::Task<> change, QString kept)
{
    std::optional<QString> cause;
    try {
        co_await std::move(change);
    } catch (const SecretKeptError &failure) {
        cause = failure.cause();
    }
    if (cause) throw SecretKeptError(kept, *cause);
}

} // namespace

Ms365Api::Ms365Api(QString baseUrl)
    : Ms365Api(MakerServiceOptions{.baseUrl = std::move(baseUrl),
                                   .limits = HttpTimeLimits::officeCall()})
{}

Ms365Api::Ms365Api(MakerServiceOptions options)
    : m_baseUrl(options.baseUrl), m_http(std::move(options))
{}

QCoro::Task<MetaResult> Ms365Api::post(QString path, Json body)
{
    return m_http.post(std::move(path), std::move(body));
}

QCoro::Task<MetaResult> Ms365Api::start()
{
    return post(QStringLiteral("/ms365/start"), Json::object());
}

QCoro::Task<MetaResult> Ms365Api::status(Ms365Connection connection)
{
    return post(QStringLiteral("/ms365/status"),
                LinkFlow::credentials(connection.id, connection.secret));
}

QCoro::Task<MetaResult> Ms365Api::confirm(Ms365Connection connection, QString code)
{
    Json body = LinkFlow::credentials(connection.id, connection.secret);
    body["code"] = json::text(code);
    return post(QStringLiteral("/ms365/confirm"), std::move(body));
}

QCoro::Task<MetaResult> Ms365Api::disconnect(Ms365Connection connection)
{
    return post(QStringLiteral("/ms365/disconnect"),
                LinkFlow::credentials(connection.id, connection.secret));
}

QCoro::Task<QList<Ms365Connection>> Ms365Api::saved(ConnectionStore &store)
{
    // Arguments are named values: GCC 12 destroys the temporaries made inside a co_await
    // expression twice.
    const QString key = QLatin1String(savedKey);
    const QList<Json> records = co_await store.readList(key);
    QList<Ms365Connection> connections;
    for (const Json &record : records) {
        if (std::optional<Ms365Connection> connection = Ms365Connection::fromJson(record)) {
            connections.append(std::move(*connection));
        }
    }
    co_return connections;
}

QCoro::Task<> Ms365Api::keep(ConnectionStore &store, Ms365Connection connection)
{
    return store.keepInList(QLatin1String(savedKey), connection.toJson());
}

QCoro::Task<> Ms365Api::remove(ConnectionStore &store, QString id)
{
    return keptAs(store.removeFromList(QLatin1String(savedKey), std::move(id)),
                  QStringLiteral("L’organisation reste reliée sur cet ordinateur"));
}

QCoro::Task<std::optional<Ms365Pending>> Ms365Api::pending(ConnectionStore &store)
{
    const QString key = QLatin1String(pendingKey);
    const std::function<bool(const Json &)> whole = [](const Json &record) {
        return lenient::text(record, "link") && startedOf(record);
    };
    const std::optional<Json> record = co_await store.readHolder(key, kLinkMember, whole);
    if (!record) co_return std::nullopt;
    std::optional<Ms365Connection> connection =
        Ms365Connection::fromJson(*lenient::value(*record, kLinkMember));
    if (!connection) co_return std::nullopt;
    co_return Ms365Pending{std::move(*connection), *lenient::text(*record, "link"),
                           *startedOf(*record)};
}

QCoro::Task<> Ms365Api::savePending(ConnectionStore &store, std::optional<Ms365Pending> pending)
{
    std::optional<Json> record;
    if (pending) {
        record = Json::object();
        (*record)[kLinkMember] = pending->connection.toJson();
        (*record)["link"] = json::text(pending->link);
        (*record)["started"] = json::text(startedText(pending->started));
    }
    return keptAs(store.writeHolder(QLatin1String(pendingKey), kLinkMember, std::move(record)),
                  QStringLiteral("La connexion en cours reste enregistrée sur cet ordinateur"));
}

bool Ms365Api::isGone(const MetaResult &result)
{
    if (result.status == 403) return result.error() == QLatin1String("unknown_connection");
    return LinkFlow::isGone(result.status, result.error(), result.body, {"error", "expired"});
}

QString Ms365Api::message(const MetaResult &result, const QString &baseUrl)
{
    const QString error = result.error();
    if (result.status == 0) return LinkFlow::noAnswerText(baseUrl, result.cut);
    if (error == QLatin1String("not_configured")) {
        return QStringLiteral("Microsoft 365 n’est pas encore activé sur ") +
               MakerServiceHttp::hostName(baseUrl) + QStringLiteral(" : réessayez plus tard.");
    }
    if (error == QLatin1String("too_many_attempts")) {
        return QStringLiteral("Trop de demandes : réessayez dans une heure.");
    }
    if (error == QLatin1String("unknown_connection")) {
        return QStringLiteral("Cette connexion n’existe plus : recommencez.");
    }
    if (error == QLatin1String("bad_code")) return LinkFlow::badCodeText(result.body);
    if (error == QLatin1String("not_waiting")) {
        return QStringLiteral("Le code n’est pas encore prêt : terminez d’abord la connexion dans "
                              "le navigateur.");
    }
    return LinkFlow::siteErrorText(result.status);
}

} // namespace vp
