/*
 * Keeps the Meta link's Page list and chosen Page in step with the service. take runs on a status
 * answer: it reads the Pages, stores the link with the chosen Page, and moves on to choosePage
 * when that Page is none of those listed. choosePage asks the owner through the callback, tells
 * the service with select, and then stores the new Page. Both store before they assign
 * m_connection, so what is shown never runs ahead of the store.
 */
#include "services/accounts/meta_linking.h"

#include "platform/worker_job.h"

#include <utility>

namespace vp {

MetaLinking::MetaLinking(Options options, ChoosePage choosePage, QObject *parent)
    : SingleAccountLinking(options, std::shared_ptr<MetaApi>(options.clients.meta()), parent),
      m_choosePage(std::move(choosePage))
{
    load();
}

bool MetaLinking::offersPageChange() const
{
    // True with two or more Pages, and also with no link or no Page chosen, because even a single
    // Page then still needs choosing.
    return m_pages.size() > 1 || !m_connection || !m_connection->page;
}

QCoro::Task<> MetaLinking::take(MetaConnection linked, MakerAnswer answer)
{
    // An account may manage thousands of Pages, longer to read than a frame lasts: those are read
    // on a worker, where the answer is freed too. A few are read here, at once.
    constexpr size_t kPagesReadHere = 1000;
    using Read = std::pair<QList<MetaPage>, std::optional<MetaPage>>;
    const auto listed = answer.body.find("pages");
    Read read;
    // An answer with 1000 Pages is read here and one with 1001 goes to the worker; one with no
    // "pages" array is cheap either way.
    if (listed == answer.body.end() || !listed->is_array() || listed->size() <= kPagesReadHere) {
        read = Read(MetaApi::pagesOf(answer), MetaApi::chosenPage(answer));
    } else {
        QPointer<AccountLinking> self(this);
        WorkerJob<Read> reading = onWorker(
            [](const MakerAnswer &given) {
                return Read(MetaApi::pagesOf(given), MetaApi::chosenPage(given));
            },
            std::move(answer));
        read = co_await reading;
        if (!goesOn(self)) co_return;
    }
    const QList<MetaPage> &pages = read.first;
    const std::optional<MetaPage> &chosen = read.second;
    const std::optional<MetaConnection> updated = linked.withPage(chosen);
    const bool kept = co_await keep(updated);
    // When the store refuses, the Pages and the link shown stay as they were.
    if (!kept) co_return;
    m_pages = pages;
    m_connection = updated;
    emit changed();
    // The owner is asked only when the answer listed Pages and none of them matched the service's
    // choice.
    if (!chosen && !pages.isEmpty()) co_await choosePage();
}

QCoro::Task<> MetaLinking::choosePage()
{
    if (!m_connection || m_pages.isEmpty() || m_busy || !m_choosePage) co_return;
    QPointer<AccountLinking> self(this);
    // The local copy of the shared pointer keeps the client alive through the select call, even if
    // m_client changes meanwhile.
    const std::shared_ptr<MetaApi> api = m_client;
    const QList<MetaPage> pages = m_pages;
    const std::optional<MetaPage> picked = co_await m_choosePage(pages);
    // Checked again after the dialog, because the link may be gone or another operation may have
    // started while the user chose.
    if (!goesOn(self) || !picked || !m_connection || m_busy) co_return;

    const MetaConnection linked = *m_connection;
    m_busy = true;
    m_error.reset();
    emit changed();
    const QString pageId = picked->id;
    const MakerAnswer answer = co_await api->select(linked, pageId);
    if (!goesOn(self)) co_return;
    if (answer.status != 200) {
        fail(messageOf(answer));
        co_return;
    }
    // The Page is stored only after the service accepted it with a 200; a refusal leaves the saved
    // Page as it was.
    const std::optional<MetaConnection> updated = linked.withPage(picked);
    const bool kept = co_await keep(updated);
    if (!kept) co_return;
    m_connection = updated;
    m_busy = false;
    emit changed();
}

} // namespace vp
