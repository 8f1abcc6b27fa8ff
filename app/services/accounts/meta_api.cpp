#include "services/accounts/meta_api.h"

#include "services/accounts/connection_store.h"
#include "services/accounts/link_flow.h"
#include "utils/lenient_json.h"

#include <QSet>

namespace vp {

MetaApi::MetaApi(QString baseUrl) : MetaApi(MakerServiceOptions{.baseUrl = std::move(baseUrl)})
{}

MetaApi::MetaApi(MakerServiceOptions options) : m_http(std::move(options))
{}

QCoro::Task<MetaResult> MetaApi::post(QString path, Json body)
{
    MakerServiceReply reply = co_await m_http.post(std::move(path), std::move(body));
    co_return MetaResult(std::move(reply));
}

QCoro::Task<MetaResult> MetaApi::start()
{
    return post(QStringLiteral("/meta/start"), Json::object());
}

QCoro::Task<MetaResult> MetaApi::status(MetaConnection connection)
{
    return post(QStringLiteral("/meta/status"),
                LinkFlow::credentials(connection.id, connection.secret));
}

QCoro::Task<MetaResult> MetaApi::confirm(MetaConnection connection, QString code)
{
    Json body = LinkFlow::credentials(connection.id, connection.secret);
    body["code"] = json::text(code);
    return post(QStringLiteral("/meta/confirm"), std::move(body));
}

QCoro::Task<MetaResult> MetaApi::select(MetaConnection connection, QString pageId)
{
    Json body = LinkFlow::credentials(connection.id, connection.secret);
    body["page"] = json::text(pageId);
    return post(QStringLiteral("/meta/select"), std::move(body));
}

QCoro::Task<MetaResult> MetaApi::disconnect(MetaConnection connection)
{
    return post(QStringLiteral("/meta/disconnect"),
                LinkFlow::credentials(connection.id, connection.secret));
}

QCoro::Task<MetaResult> MetaApi::publish(MetaConnection connection, QString caption, bool facebook,
                                         QString filePath, bool instagram, Progress onProgress)
{
    MakerServiceHttp::Fields fields{
        {QStringLiteral("connection"), connection.id},
        {QStringLiteral("secret"), connection.secret},
        {QStringLiteral("facebook"), facebook ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("instagram"), instagram ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("caption"), caption},
    };
    const QString path = QStringLiteral("/meta/publish");
    MakerServiceReply reply =
        co_await m_http.upload(path, std::move(fields), filePath, std::move(onProgress));
    co_return MetaResult(std::move(reply));
}

QCoro::Task<MetaResult> MetaApi::job(MetaConnection connection, QString jobId)
{
    Json body = LinkFlow::credentials(connection.id, connection.secret);
    body["job"] = json::text(jobId);
    return post(QStringLiteral("/meta/job"), std::move(body));
}

QCoro::Task<std::optional<MetaConnection>> MetaApi::saved(ConnectionStore &store)
{
    return store.readAs<MetaConnection>(QLatin1String(savedKey));
}

QCoro::Task<std::optional<MetaConnection>> MetaApi::pending(ConnectionStore &store)
{
    return store.readAs<MetaConnection>(QLatin1String(pendingKey));
}

QCoro::Task<> MetaApi::save(ConnectionStore &store, std::optional<MetaConnection> connection)
{
    return store.writeAs(QLatin1String(savedKey), std::move(connection));
}

QCoro::Task<> MetaApi::savePending(ConnectionStore &store, std::optional<MetaConnection> connection)
{
    return store.writeAs(QLatin1String(pendingKey), std::move(connection));
}

bool MetaApi::isGone(const MetaResult &result)
{
    return LinkFlow::isGone(result.status, result.error(), result.body,
                            {"revoked", "denied", "error", "expired", "no_page"});
}

QString MetaApi::message(const MetaResult &result, const QString &baseUrl)
{
    const QString error = result.error();
    if (result.status == 0) return LinkFlow::noAnswerText(baseUrl, result.cut);
    if (error == QLatin1String("not_configured")) {
        return QStringLiteral("La publication sur Facebook et Instagram n’est pas encore activée "
                              "sur ") +
               MakerServiceHttp::hostName(baseUrl) +
               QStringLiteral(" (clé de l’app Meta à coller dans les réglages de l’extension).");
    }
    if (error == QLatin1String("too_many_attempts")) {
        return QStringLiteral(
            "Trop de demandes : réessayez dans une heure (50 publications par jour au plus).");
    }
    if (LinkFlow::isUnlinked(error)) {
        return QStringLiteral(
            "Facebook n’est plus relié : connectez-le de nouveau dans « Réseaux sociaux ».");
    }
    if (error == QLatin1String("no_page_selected")) {
        return QStringLiteral("Choisissez d’abord la Page Facebook dans « Réseaux sociaux ».");
    }
    if (error == QLatin1String("too_big")) {
        return QStringLiteral("Fichier trop lourd pour le site : choisissez un fichier plus léger "
                              "(une vidéo plus courte, par exemple).");
    }
    if (error == QLatin1String("bad_media")) {
        return QStringLiteral(
            "Ce fichier ne peut pas être publié (photo JPEG, PNG ou WebP ; vidéo MP4 ou MOV).");
    }
    if (LinkFlow::isOneOf(error, {"no_file", "storage"})) {
        return QStringLiteral("Le fichier n’a pas pu être enregistré sur le site : réessayez.");
    }
    if (error == QLatin1String("no_target"))
        return QStringLiteral("Cochez Facebook et/ou Instagram.");
    return LinkFlow::commonText(result.status, error, result.body, baseUrl)
        .value_or(LinkFlow::siteErrorText(result.status));
}

QString MetaApi::targetMessage(const MetaTarget &target)
{
    static const std::pair<const char *, const char *> texts[] = {
        {"revoked", "accès retiré : reconnectez Facebook dans « Réseaux sociaux »"},
        {"permission", "autorisation manquante (vérifiez que vous gérez bien la Page)"},
        {"rate_limit", "trop de publications d’un coup : réessayez dans une heure"},
        {"ratio", "format de photo refusé par Instagram"},
        {"media_refused", "fichier refusé (format, durée ou poids)"},
        {"timeout", "Instagram a mis trop de temps à préparer la vidéo"},
        {"meta_unavailable", "Facebook ne répond pas pour l’instant"},
        {"uncertain", "réponse de Facebook perdue : vérifiez la Page avant de republier"},
    };
    for (const auto &[code, text] : texts) {
        if (target.error == QLatin1String(code)) return QString::fromUtf8(text);
    }
    return target.detail.isEmpty() ? QStringLiteral("erreur de Meta") : target.detail;
}

std::optional<MetaPage> MetaApi::chosenPage(const MetaResult &statusAnswer)
{
    const QString chosen = lenient::text(statusAnswer.body, "page").value_or(QString());
    std::optional<MetaPage> found;
    for (const MetaPage &page : statusAnswer.pages()) {
        if (page.id == chosen) found = page;
    }
    return found;
}

} // namespace vp
