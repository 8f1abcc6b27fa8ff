/*
 * Builds the TikTok link on SingleAccountLinking, taking the account's status from what the
 * service last answered.
 */
#include "services/accounts/tiktok_linking.h"

namespace vp {

TikTokLinking::TikTokLinking(Options options, QObject *parent)
    : SingleAccountLinking(options, std::shared_ptr<TikTokApi>(options.clients.tiktok()), parent)
{
    load();
}

QCoro::Task<> TikTokLinking::take(TikTokConnection linked, MakerAnswer answer)
{
    const std::optional<TikTokConnection> updated = linked.withStatus(answer.body);
    // Memory and the changed signal follow only once the updated record was kept.
    const bool kept = co_await keep(updated);
    if (!kept) co_return;
    m_connection = updated;
    emit changed();
}

} // namespace vp
