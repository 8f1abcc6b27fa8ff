/*
 * Turns one request for a page of Canva designs into a listing the dialog can show: listed, failed
 * or unlinked, with the client's text of the answer.
 */
#include "services/accounts/canva_design_listing.h"

#include "services/accounts/canva_api.h"
#include "utils/user_error.h"

namespace vp {

QCoro::Task<CanvaListing> CanvaDesignListing::ask(CanvaApi &api, ConnectionStore &store,
                                                  CanvaConnection connection, QString continuation,
                                                  QString search)
{
    // Read now: the client goes with the dialog that may close during the call.
    const QString baseUrl = api.baseUrl();
    // Any UserError thrown while the page is asked for or stored ends as a failed listing carrying
    // its message.
    try {
        QCoro::Task<CanvaDesignPage> asking = api.designPage(
            store, std::move(connection), std::move(continuation), std::move(search));
        const CanvaDesignPage page = co_await std::move(asking);
        co_return read(page, baseUrl);
    } catch (const UserError &error) {
        co_return CanvaListing{CanvaListing::Kind::failed, {}, {}, error.message()};
    }
}

CanvaListing CanvaDesignListing::read(const CanvaDesignPage &page, const QString &baseUrl)
{
    if (page.ok()) return {CanvaListing::Kind::listed, page.designs, page.continuation, {}};
    const QString text = CanvaApi::message(page.result, baseUrl);
    // The store was already erased by designPage; here only the kind is chosen.
    if (CanvaApi::isUnlinked(page.result.error())) {
        return {CanvaListing::Kind::unlinked, {}, {}, text};
    }
    return {CanvaListing::Kind::failed, {}, {}, text};
}

} // namespace vp
