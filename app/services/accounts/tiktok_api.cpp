#include "services/accounts/tiktok_api.h"

#include "services/accounts/connection_store.h"
#include "services/accounts/link_flow.h"

namespace vp {

TikTokApi::TikTokApi(QString baseUrl)
    : TikTokApi(MakerServiceOptions{.baseUrl = std::move(baseUrl)})
{}

TikTokApi::TikTokApi(MakerServiceOptions options) : m_http(std::move(options))
{}

QCoro::Task<MetaResult> TikTokApi::post(QString path, Json body)
{
    MakerServiceReply reply = co_await m_http.post(std::move(path), std::move(body));
    co_return MetaResult(std::move(reply));
}

QCoro::Task<MetaResult> TikTokApi::start()
{
    return post(QStringLiteral("/tiktok/start"), Json::object());
}

QCoro::Task<MetaResult> TikTokApi::status(TikTokConnection connection)
{
    return post(QStringLiteral("/tiktok/status"),
                LinkFlow::credentials(connection.id, connection.secret));
}

QCoro::Task<MetaResult> TikTokApi::confirm(TikTokConnection connection, QString code)
{
    Json body = LinkFlow::credentials(connection.id, connection.secret);
    body["code"] = json::text(code);
    return post(QStringLiteral("/tiktok/confirm"), std::move(body));
}

QCoro::Task<MetaResult> TikTokApi::disconnect(TikTokConnection connection)
{
    return post(QStringLiteral("/tiktok/disconnect"),
                LinkFlow::credentials(connection.id, connection.secret));
}

QCoro::Task<MetaResult> TikTokApi::upload(TikTokConnection connection, QString filePath,
                                          Progress onProgress)
{
    MakerServiceHttp::Fields fields{
        {QStringLiteral("connection"), connection.id},
        {QStringLiteral("secret"), connection.secret},
    };
    QCoro::Task<MakerServiceReply> sent = m_http.upload(
        QStringLiteral("/tiktok/upload"), std::move(fields), filePath, std::move(onProgress));
    MakerServiceReply reply = co_await std::move(sent);
    co_return MetaResult(std::move(reply));
}

QCoro::Task<MetaResult> TikTokApi::job(TikTokConnection connection, QString jobId)
{
    Json body = LinkFlow::credentials(connection.id, connection.secret);
    body["job"] = json::text(jobId);
    return post(QStringLiteral("/tiktok/job"), std::move(body));
}

QCoro::Task<std::optional<TikTokConnection>> TikTokApi::saved(ConnectionStore &store)
{
    return store.readAs<TikTokConnection>(QLatin1String(savedKey));
}

QCoro::Task<std::optional<TikTokConnection>> TikTokApi::pending(ConnectionStore &store)
{
    return store.readAs<TikTokConnection>(QLatin1String(pendingKey));
}

QCoro::Task<> TikTokApi::save(ConnectionStore &store, std::optional<TikTokConnection> connection)
{
    return store.writeAs(QLatin1String(savedKey), std::move(connection));
}

QCoro::Task<> TikTokApi::savePending(ConnectionStore &store,
                                     std::optional<TikTokConnection> connection)
{
    return store.writeAs(QLatin1String(pendingKey), std::move(connection));
}

bool TikTokApi::isGone(const MetaResult &result)
{
    return LinkFlow::isGone(result.status, result.error(), result.body,
                            {"revoked", "denied", "error", "expired"});
}

QString TikTokApi::message(const MetaResult &result, const QString &baseUrl)
{
    const QString error = result.error();
    if (result.status == 0) return LinkFlow::noAnswerText(baseUrl, result.cut);
    if (error == QLatin1String("not_configured")) {
        return QStringLiteral("TikTok n’est pas encore activé sur ") +
               MakerServiceHttp::hostName(baseUrl) +
               QStringLiteral(" (clé de l’app TikTok à coller dans les réglages de l’extension).");
    }
    if (error == QLatin1String("too_many_attempts")) {
        return QStringLiteral("Trop de demandes : réessayez plus tard (20 envois vers TikTok par "
                              "jour au plus).");
    }
    if (LinkFlow::isUnlinked(error)) {
        return QStringLiteral(
            "TikTok n’est plus relié : connectez-le de nouveau dans « Réseaux sociaux ».");
    }
    if (error == QLatin1String("permission")) {
        return QStringLiteral("Vous n’avez pas autorisé l’envoi de vidéos : reconnectez TikTok en "
                              "laissant cette autorisation activée.");
    }
    if (error == QLatin1String("too_big")) {
        return QStringLiteral("Vidéo trop lourde pour le site : choisissez une vidéo plus courte.");
    }
    if (error == QLatin1String("bad_media")) {
        return QStringLiteral("Seules les vidéos (MP4 ou MOV) peuvent être envoyées vers TikTok.");
    }
    if (LinkFlow::isOneOf(error, {"no_file", "storage"})) {
        return QStringLiteral("La vidéo n’a pas pu être enregistrée sur le site : réessayez.");
    }
    return LinkFlow::commonText(result.status, error, result.body, baseUrl)
        .value_or(LinkFlow::siteErrorText(result.status));
}

QString TikTokApi::targetMessage(const MetaTarget &target)
{
    static const std::pair<const char *, const char *> texts[] = {
        {"revoked", "accès retiré : reconnectez TikTok dans « Réseaux sociaux »"},
        {"permission", "envoi de vidéos non autorisé : reconnectez TikTok en laissant cette "
                       "autorisation activée"},
        {"rate_limit", "trop d’envois d’un coup : réessayez dans quelques minutes"},
        {"too_many_pending", "TikTok accepte 5 brouillons en attente par 24 heures : publiez ou "
                             "supprimez ceux qui attendent dans TikTok"},
        {"banned", "TikTok a bloqué les publications de ce compte"},
        {"media_refused", "vidéo refusée par TikTok (format, durée ou dimensions)"},
        {"timeout", "TikTok a mis trop de temps à confirmer : regardez vos notifications TikTok "
                    "avant de renvoyer"},
        {"interrupted", "envoi interrompu : réessayez"},
        {"tiktok_unavailable", "TikTok ne répond pas pour l’instant"},
        {"storage", "vidéo introuvable sur le site : réessayez"},
    };
    for (const auto &[code, text] : texts) {
        if (target.error == QLatin1String(code)) return QString::fromUtf8(text);
    }
    return target.detail.isEmpty() ? QStringLiteral("erreur de TikTok") : target.detail;
}

} // namespace vp
