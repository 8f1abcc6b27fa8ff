#include "services/accounts/social_accounts_check.h"

#include "services/accounts/connection_store.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/tiktok_api.h"

namespace vp {

namespace {

// The saved link of `Api` as the service now reports it: erased when gone for good, updated by
// `update` from a status answer and saved again, kept as saved after any other answer.
template <typename Api, typename Connection, typename Update>
QCoro::Task<std::optional<Connection>> checked(ConnectionStore &store, std::unique_ptr<Api> api,
                                               Update update)
{
    std::optional<Connection> saved = co_await Api::saved(store);
    if (!saved) co_return std::nullopt;
    const Connection linked = *saved;
    const MakerAnswer answer = co_await api->status(linked);
    if (Api::isGone(answer)) {
        const std::optional<Connection> none;
        co_await Api::save(store, none);
        co_return std::nullopt;
    }
    if (answer.status == 200) {
        saved = update(linked, answer);
        co_await Api::save(store, saved);
    }
    co_return saved;
}

} // namespace

QCoro::Task<SocialFeedAccounts> SocialAccountsCheck::run(ConnectionStore &store,
                                                         MakerClients clients)
{
    QCoro::Task<std::optional<MetaConnection>> page = checked<MetaApi, MetaConnection>(
        store, clients.meta(), [](const MetaConnection &linked, const MakerAnswer &answer) {
            return linked.withPage(MetaApi::chosenPage(answer));
        });
    const std::optional<MetaConnection> meta = co_await std::move(page);
    QCoro::Task<std::optional<TikTokConnection>> account = checked<TikTokApi, TikTokConnection>(
        store, clients.tiktok(), [](const TikTokConnection &linked, const MakerAnswer &answer) {
            return linked.withStatus(answer.body);
        });
    const std::optional<TikTokConnection> tiktok = co_await std::move(account);
    co_return SocialFeedAccounts::usable(meta, tiktok);
}

} // namespace vp
