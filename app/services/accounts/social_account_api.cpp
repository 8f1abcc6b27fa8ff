/*
 * Implements the shared client for one social network's account calls. Each call posts to a path
 * built from the network's prefix and an action name, carrying the link's identifier and secret,
 * while the static members read and write the saved and waiting records under the network's two
 * store keys. Failure texts are chosen by a fixed order of checks, the network's code tables
 * supply the words that differ, and the shared LinkFlow texts are the fallback. Only the Meta and
 * TikTok forms are compiled, by the explicit instantiations at the end.
 */
#include "services/accounts/social_account_api.h"

#include "services/accounts/connection_store.h"
#include "services/accounts/link_flow.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/tiktok_api.h"
#include "utils/lenient_json.h"

namespace vp {

namespace {

// Linear search of one of the network's code tables: the first entry whose code equals `code`
// gives its text, decoded as UTF-8, and a code the table lacks gives none.
std::optional<QString> textOf(std::span<const CodeText> texts, const QString &code)
{
    for (const auto &[known, text] : texts) {
        if (code == QLatin1String(known)) return QString::fromUtf8(text);
    }
    return std::nullopt;
}

} // namespace

// The address-only form delegates to the options form, leaving every other option at its default
// value.
template <typename Network, typename Connection>
SocialAccountApi<Network, Connection>::SocialAccountApi(QString baseUrl)
    : SocialAccountApi(MakerServiceOptions{.baseUrl = std::move(baseUrl)})
{}

template <typename Network, typename Connection>
SocialAccountApi<Network, Connection>::SocialAccountApi(MakerServiceOptions options)
    : m_http(std::move(options))
{}

template <typename Network, typename Connection>
QString SocialAccountApi<Network, Connection>::pathOf(const char *action)
{
    // With a `path` of "/meta" and the action "start", this gives "/meta/start".
    return QLatin1String(Network::network.path) + QLatin1Char('/') + QLatin1String(action);
}

template <typename Network, typename Connection>
Json SocialAccountApi<Network, Connection>::credentials(const Connection &connection,
                                                        const char *key, const QString &value)
{
    // A null `key` adds nothing, so status and disconnect send only the two credentials, while
    // confirm and job add "code" or "job".
    Json body = LinkFlow::credentials(connection.id, connection.secret);
    if (key) body[key] = json::text(value);
    return body;
}

template <typename Network, typename Connection>
QCoro::Task<MetaResult> SocialAccountApi<Network, Connection>::post(const char *action, Json body)
{
    return m_http.post(pathOf(action), std::move(body));
}

template <typename Network, typename Connection>
QCoro::Task<MetaResult>
SocialAccountApi<Network, Connection>::send(const char *action, Connection connection,
                                            MakerServiceHttp::Fields fields, QString filePath,
                                            Progress onProgress)
{
    // Both are prepended, so "connection" ends up first and "secret" second, ahead of the caller's
    // own fields.
    fields.prepend({QStringLiteral("secret"), connection.secret});
    fields.prepend({QStringLiteral("connection"), connection.id});
    return m_http.upload(pathOf(action), std::move(fields), std::move(filePath),
                         std::move(onProgress));
}

template <typename Network, typename Connection>
QCoro::Task<std::optional<Connection>>
SocialAccountApi<Network, Connection>::saved(ConnectionStore &store)
{
    // The saved and waiting records live under separate keys, so storing a waiting link never
    // overwrites the saved one.
    return store.readAs<Connection>(QLatin1String(Network::savedKey));
}

template <typename Network, typename Connection>
QCoro::Task<std::optional<Connection>>
SocialAccountApi<Network, Connection>::pending(ConnectionStore &store)
{
    return store.readAs<Connection>(QLatin1String(Network::pendingKey));
}

template <typename Network, typename Connection>
QCoro::Task<> SocialAccountApi<Network, Connection>::save(ConnectionStore &store,
                                                          std::optional<Connection> connection)
{
    return store.writeAs(QLatin1String(Network::savedKey), std::move(connection));
}

template <typename Network, typename Connection>
QCoro::Task<>
SocialAccountApi<Network, Connection>::savePending(ConnectionStore &store,
                                                   std::optional<Connection> connection)
{
    return store.writeAs(QLatin1String(Network::pendingKey), std::move(connection));
}

template <typename Network, typename Connection>
bool SocialAccountApi<Network, Connection>::isGone(const MetaResult &result)
{
    // Gone when LinkFlow judges it so against these four states, or when a 200 answer's "state"
    // appears in the network's refused states. Any other answer, including a 200 with an unlisted
    // state, leaves the link standing.
    if (LinkFlow::isGone(result.status, result.error(), result.body,
                         {"revoked", "denied", "error", "expired"})) {
        return true;
    }
    const QString state = lenient::text(result.body, "state").value_or(QString());
    return result.status == 200 && textOf(Network::network.refusedStates, state).has_value();
}

template <typename Network, typename Connection>
QString SocialAccountApi<Network, Connection>::message(const MetaResult &result,
                                                       const QString &baseUrl)
{
    const SocialNetwork &network = Network::network;
    const QString error = result.error();
    // Checked first, so a result with status 0 always gets the no-answer text, whatever error code
    // it carries.
    if (result.status == 0) return LinkFlow::noAnswerText(baseUrl, result.cut);
    if (error == QLatin1String("not_configured")) {
        return QString::fromUtf8(network.notEnabled) + QStringLiteral(" sur ") +
               MakerServiceHttp::hostName(baseUrl) + QStringLiteral(" (clé de l’app ") +
               QLatin1String(network.appName) +
               QStringLiteral(" à coller dans les réglages de l’extension).");
    }
    if (error == QLatin1String("too_many_attempts")) {
        return QStringLiteral("Trop de demandes : réessayez ") +
               QString::fromUtf8(network.retryAfter) + QStringLiteral(" (") +
               QString::fromUtf8(network.dailyLimit) + QStringLiteral(" par jour au plus).");
    }
    // Generic codes are matched before the network's own table. A code that both know therefore
    // takes the shared wording.
    if (LinkFlow::isUnlinked(error)) {
        return QLatin1String(network.name) +
               QStringLiteral(" n’est plus relié : connectez-le de nouveau dans « Réseaux "
                              "sociaux ».");
    }
    if (error == QLatin1String("too_big")) return QString::fromUtf8(network.tooBig);
    if (error == QLatin1String("bad_media")) return QString::fromUtf8(network.badMedia);
    if (LinkFlow::isOneOf(error, {"no_file", "storage"})) {
        return QString::fromUtf8(network.notStored);
    }
    // After the network's table, LinkFlow's common text is tried; the plain site error for the
    // status is the last resort.
    if (std::optional<QString> own = textOf(network.ownFailures, error)) return *own;
    return LinkFlow::commonText(result.status, error, result.body, baseUrl)
        .value_or(LinkFlow::siteErrorText(result.status));
}

template <typename Network, typename Connection>
QString SocialAccountApi<Network, Connection>::targetMessage(const MetaTarget &target)
{
    const SocialNetwork &network = Network::network;
    if (std::optional<QString> text = textOf(network.targetFailures, target.error)) return *text;
    // The table's text wins; otherwise the service's own detail is used, and the network's
    // fallback appears only when that detail is empty.
    return target.detail.isEmpty() ? QString::fromUtf8(network.targetFallback) : target.detail;
}

template <typename Network, typename Connection>
QString SocialAccountApi<Network, Connection>::goneText()
{
    return QLatin1String(Network::network.name) +
           QStringLiteral(" n’est plus relié (accès retiré ou connexion trop ancienne) : "
                          "connectez-le de nouveau.");
}

template <typename Network, typename Connection>
QString SocialAccountApi<Network, Connection>::refusedText(const QString &state)
{
    const SocialNetwork &network = Network::network;
    // With the name "Facebook" and an empty hint, this gives "Accès non accordé dans Facebook.".
    // Other states take their table text, or the generic retry sentence when unlisted.
    if (state == QLatin1String("denied")) {
        return QStringLiteral("Accès non accordé dans ") + QLatin1String(network.name) +
               QString::fromUtf8(network.deniedHint) + QLatin1Char('.');
    }
    return textOf(network.refusedStates, state)
        .value_or(QStringLiteral("La connexion n’a pas abouti : recommencez."));
}

// The member templates are defined only in this file, so these two combinations are the only ones
// other files can link against.
template class SocialAccountApi<MetaApi, MetaConnection>;
template class SocialAccountApi<TikTokApi, TikTokConnection>;

} // namespace vp
