/*
 * Reads the saved Meta and TikTok links, asks the service about each, and saves or erases them by
 * its answer. stillWanted is checked after each await, so an owner that has gone gets none. The
 * largest upload starts from knownLimit and may be replaced by what the answers say. A store
 * failure ends the reading early and is reported along with the links read so far.
 */
#include "services/accounts/publish_links.h"

#include "models/accounts/publish_answers.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/tiktok_api.h"
#include "utils/user_error.h"

namespace vp {

namespace {

const std::optional<MetaConnection> kNoMeta;
const std::optional<TikTokConnection> kNoTikTok;

} // namespace

QCoro::Task<std::optional<PublishLinks>>
PublishLinks::refresh(ConnectionStore &store, MetaApi &metaApi, TikTokApi &tiktokApi,
                      qint64 knownLimit, std::function<bool()> stillWanted)
{
    std::optional<MetaConnection> meta;
    std::optional<TikTokConnection> tiktok;
    qint64 limit = knownLimit;
    std::optional<QString> failure;
    try {
        meta = co_await MetaApi::saved(store);
        if (!stillWanted()) co_return std::nullopt;
        if (meta) {
            const MetaConnection saved = *meta;
            const MakerAnswer answer = co_await metaApi.status(saved);
            if (!stillWanted()) co_return std::nullopt;
            // A gone link is erased from the store; any answer other than gone or 200 leaves the
            // saved link as it is.
            if (MetaApi::isGone(answer)) {
                meta.reset();
                co_await MetaApi::save(store, kNoMeta);
            } else if (answer.status == 200) {
                meta = saved.withPage(MetaApi::chosenPage(answer));
                co_await MetaApi::save(store, meta);
                // A Meta answer replaces the known limit, with 0 when it gives none.
                limit = PublishAnswers::maxUpload(answer.body).value_or(0);
            }
            if (!stillWanted()) co_return std::nullopt;
        }
        tiktok = co_await TikTokApi::saved(store);
        if (!stillWanted()) co_return std::nullopt;
        if (tiktok) {
            const TikTokConnection saved = *tiktok;
            const MakerAnswer answer = co_await tiktokApi.status(saved);
            if (!stillWanted()) co_return std::nullopt;
            if (TikTokApi::isGone(answer)) {
                tiktok.reset();
                co_await TikTokApi::save(store, kNoTikTok);
            } else if (answer.status == 200) {
                tiktok = saved.withStatus(answer.body);
                co_await TikTokApi::save(store, tiktok);
                // The TikTok answer fills the limit only while it is still 0. For example, a Meta
                // answer without a limit gives 0, and TikTok's limit is then used.
                if (limit == 0) limit = PublishAnswers::maxUpload(answer.body).value_or(0);
            }
        }
    } catch (const UserError &error) {
        // Steps after the failing one are skipped; what was read before stays in meta and tiktok.
        failure = error.message();
    }
    if (!stillWanted()) co_return std::nullopt;
    PublishLinks links;
    // A Meta link without a Page, or a TikTok link that may not upload, stays saved but is not
    // offered.
    if (meta && meta->page) links.meta = meta;
    if (tiktok && tiktok->canUpload) links.tiktok = tiktok;
    links.limit = limit;
    links.failure = failure;
    co_return links;
}

// A failure to write is dropped on purpose; the service will say the link is gone at the next
// refresh.
QCoro::Task<> PublishLinks::forgetMeta(ConnectionStore &store)
{
    try {
        co_await MetaApi::save(store, kNoMeta);
    } catch (const UserError &) {
        // Erased at the next opening, when the service says it again.
    }
}

QCoro::Task<> PublishLinks::forgetTikTok(ConnectionStore &store)
{
    try {
        co_await TikTokApi::save(store, kNoTikTok);
    } catch (const UserError &) {
        // Erased at the next opening, when the service says it again.
    }
}

} // namespace vp
