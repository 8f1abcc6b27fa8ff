/*
 * The Canva client of the maker's web service: the service description its shared AccountApi frame
 * reads, the request for one page of designs and its reading, and the unlinking. designPage and
 * unlink also write the store, saving an empty record to erase the connection when the link is
 * over.
 */
#include "services/accounts/canva_api.h"

#include "services/accounts/connection_store.h"
#include "utils/lenient_json.h"

namespace vp {

namespace {

// The empty record saved to erase the stored connection.
const std::optional<CanvaConnection> forgotten;

// Canva's own error codes and their texts, beside the common ones.
const CodeText kOwnFailures[] = {
    {"canva_unavailable", "Canva ne répond pas pour l’instant : réessayez dans quelques minutes."},
};

} // namespace

const LinkedService CanvaApi::service{
    .path = "/canva",
    .callLimits = &HttpTimeLimits::canvaCall,
    .name = "Canva",
    .notEnabled = "Le module Canva n’est pas encore activé",
    .notEnabledEnd = " (clé de l’intégration à coller dans les réglages de l’extension).",
    .tooManyRequests = "Trop d’essais : réessayez dans une heure.",
    .unlinkedErrors = AccountApi::commonUnlinked,
    .unlinkedText = "Le compte Canva n’est plus relié : connectez-le de nouveau.",
    .goneStates = AccountApi::commonGoneStates,
    .codeStep = false,
    .ownFailures = kOwnFailures,
};

QCoro::Task<MakerAnswer> CanvaApi::designs(CanvaConnection connection, QString continuation,
                                           QString search)
{
    Json body = credentials(LinkKey::of(connection));
    const QString query = search.trimmed();
    // Trimmed first: a search of "  logo " sends "logo", and one of only spaces sends no query.
    if (!query.isEmpty()) body["query"] = json::text(query);
    if (!continuation.isEmpty()) body["continuation"] = json::text(continuation);
    return post("designs", std::move(body));
}

QList<CanvaDesign> CanvaApi::designsOf(const MakerAnswer &result)
{
    QList<CanvaDesign> designs;
    const Json *items = lenient::value(result.body, "items");
    // A body without an array of items reads as an empty page; items that do not read are skipped.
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
    } else if (isUnlinked(page.result.error())) {
        co_await save(store, forgotten);
    }
    co_return page;
}

QCoro::Task<MakerAnswer> CanvaApi::unlink(ConnectionStore &store, CanvaConnection connection)
{
    MakerAnswer result = co_await disconnect(std::move(connection));
    // disconnectKept decides from the status alone whether the saved connection stays for a later
    // try.
    if (!disconnectKept(result.status)) co_await save(store, forgotten);
    co_return result;
}

} // namespace vp
