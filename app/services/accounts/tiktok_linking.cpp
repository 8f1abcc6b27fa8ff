#include "services/accounts/tiktok_linking.h"

namespace vp {

TikTokLinking::TikTokLinking(Options options, QObject *parent)
    : LinkingFlow(options, std::shared_ptr<TikTokApi>(options.clients.tiktok()), parent)
{
    load();
}

QString TikTokLinking::refusedText(const QString &state) const
{
    if (state == QLatin1String("denied")) {
        return QStringLiteral(
            "Accès non accordé dans TikTok (laissez activées les autorisations demandées).");
    }
    return QStringLiteral("La connexion n’a pas abouti : recommencez.");
}

QString TikTokLinking::goneText() const
{
    return QStringLiteral("TikTok n’est plus relié (accès retiré ou connexion trop ancienne) : "
                          "connectez-le de nouveau.");
}

QCoro::Task<> TikTokLinking::take(TikTokConnection linked, MetaResult answer)
{
    const std::optional<TikTokConnection> updated = linked.withStatus(answer.body);
    const bool kept = co_await keep(updated);
    if (!kept) co_return;
    m_connection = updated;
    emit changed();
}

} // namespace vp
