#include "services/accounts/canva_api.h"

#include "services/accounts/connection_store.h"
#include "services/accounts/link_flow.h"
#include "utils/lenient_json.h"

namespace vp {

namespace {

// Awaited calls take named values: GCC 12 destroys the temporaries made inside a co_await
// expression twice.
const std::optional<CanvaConnection> forgotten;

} // namespace

CanvaApi::CanvaApi(QString baseUrl)
    : CanvaApi(
          MakerServiceOptions{.baseUrl = std::move(baseUrl), .limits = HttpTimeLimits::canvaCall()})
{}

CanvaApi::CanvaApi(MakerServiceOptions options) : m_http(std::move(options))
{}

QCoro::Task<CanvaResult> CanvaApi::post(QString path, Json body)
{
    return m_http.post(std::move(path), std::move(body));
}

QCoro::Task<CanvaResult> CanvaApi::start()
{
    return post(QStringLiteral("/canva/start"), Json::object());
}

QCoro::Task<CanvaResult> CanvaApi::status(CanvaConnection connection)
{
    return post(QStringLiteral("/canva/status"),
                LinkFlow::credentials(connection.id, connection.secret));
}

QCoro::Task<CanvaResult> CanvaApi::disconnect(CanvaConnection connection)
{
    return post(QStringLiteral("/canva/disconnect"),
                LinkFlow::credentials(connection.id, connection.secret));
}

QCoro::Task<CanvaResult> CanvaApi::designs(CanvaConnection connection, QString continuation,
                                           QString search)
{
    Json body = LinkFlow::credentials(connection.id, connection.secret);
    const QString query = search.trimmed();
    if (!query.isEmpty()) body["query"] = json::text(query);
    if (!continuation.isEmpty()) body["continuation"] = json::text(continuation);
    return post(QStringLiteral("/canva/designs"), std::move(body));
}

QList<CanvaDesign> CanvaApi::designsOf(const CanvaResult &result)
{
    QList<CanvaDesign> designs;
    const Json *items = lenient::value(result.body, "items");
    if (!items || !items->is_array()) return designs;
    for (const Json &item : *items) {
        if (std::optional<CanvaDesign> design = CanvaDesign::fromJson(item)) {
            designs.append(std::move(*design));
        }
    }
    return designs;
}

QCoro::Task<CanvaDesignPage> CanvaApi::designPage(ConnectionStore &store,
                                                  CanvaConnection connection, QString continuation,
                                                  QString search)
{
    CanvaDesignPage page;
    page.result =
        co_await designs(std::move(connection), std::move(continuation), std::move(search));
    if (page.ok()) {
        page.designs = designsOf(page.result);
        page.continuation = lenient::text(page.result.body, "continuation").value_or(QString());
    } else if (LinkFlow::isUnlinked(page.result.error())) {
        co_await save(store, forgotten);
    }
    co_return page;
}

QCoro::Task<CanvaResult> CanvaApi::unlink(ConnectionStore &store, CanvaConnection connection)
{
    CanvaResult result = co_await disconnect(std::move(connection));
    if (!LinkFlow::disconnectKept(result.status)) co_await save(store, forgotten);
    co_return result;
}

QCoro::Task<std::optional<CanvaConnection>> CanvaApi::saved(ConnectionStore &store)
{
    return store.readAs<CanvaConnection>(QLatin1String(savedKey));
}

QCoro::Task<std::optional<CanvaConnection>> CanvaApi::pending(ConnectionStore &store)
{
    return store.readAs<CanvaConnection>(QLatin1String(pendingKey));
}

QCoro::Task<> CanvaApi::save(ConnectionStore &store, std::optional<CanvaConnection> connection)
{
    return store.writeAs(QLatin1String(savedKey), std::move(connection));
}

QCoro::Task<> CanvaApi::savePending(ConnectionStore &store,
                                    std::optional<CanvaConnection> connection)
{
    return store.writeAs(QLatin1String(pendingKey), std::move(connection));
}

bool CanvaApi::isGone(const CanvaResult &result)
{
    return LinkFlow::isGone(result.status, result.error(), result.body,
                            {"revoked", "denied", "error", "expired"});
}

QString CanvaApi::message(const CanvaResult &result, const QString &baseUrl)
{
    const QString error = result.error();
    if (result.status == 0) return LinkFlow::noAnswerText(baseUrl, result.cut);
    if (error == QLatin1String("not_configured")) {
        return QStringLiteral("Le module Canva n’est pas encore activé sur ") +
               MakerServiceHttp::hostName(baseUrl) +
               QStringLiteral(" (clé de l’intégration à coller dans les réglages de l’extension).");
    }
    if (error == QLatin1String("too_many_attempts")) {
        return QStringLiteral("Trop d’essais : réessayez dans une heure.");
    }
    if (LinkFlow::isUnlinked(error)) {
        return QStringLiteral("Le compte Canva n’est plus relié : connectez-le de nouveau.");
    }
    if (error == QLatin1String("canva_unavailable")) {
        return QStringLiteral(
            "Canva ne répond pas pour l’instant : réessayez dans quelques minutes.");
    }
    return LinkFlow::siteErrorText(result.status);
}

} // namespace vp
