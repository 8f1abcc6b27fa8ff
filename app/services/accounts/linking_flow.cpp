/*
 * Runs the linking of one account for a service client `Api` and its `Connection` record, compiled
 * for three pairs at the end. load restores the state from the store, with a saved link taking
 * precedence over a pending one. connectAccount asks the service to start, stores the pending link
 * and opens the browser. checkPending then polls until the service says "confirm", "connected" or
 * gone. sendCode and finish complete the link, and disconnect, refresh and keep maintain it
 * afterwards. The members m_phase, m_pending, m_connection, m_busy and m_polling are shared by all
 * these steps, so after every await a step first asks goesOn with a QPointer to this before
 * touching them.
 */
#include "services/accounts/linking_flow.h"

#include "platform/url_opener.h"
#include "services/accounts/canva_api.h"
#include "services/accounts/connection_store.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/tiktok_api.h"
#include "utils/lenient_json.h"
#include "utils/user_error.h"

namespace vp {

namespace {

// Every argument of an awaited call is a named value: GCC 12 destroys the temporaries made inside
// a co_await expression twice.
template <typename Connection> const std::optional<Connection> kNone;

// Not awaited: whatever the service answers, the attempt is over here.
template <typename Api, typename Connection>
QCoro::Task<> tellServiceToForget(std::shared_ptr<Api> api, Connection pending)
{
    // The coroutine holds its own copy of the shared_ptr, so the client stays alive for the call
    // even when nothing awaits it.
    co_await api->disconnect(std::move(pending));
}

} // namespace

template <typename Api, typename Connection>
LinkingFlow<Api, Connection>::LinkingFlow(Options options, std::shared_ptr<Api> api,
                                          QObject *parent)
    : AccountLinking(std::move(options), parent), m_api(std::move(api))
{}

template <typename Api, typename Connection>
QString LinkingFlow<Api, Connection>::serviceHost() const
{
    return MakerServiceHttp::hostName(m_api->baseUrl());
}

template <typename Api, typename Connection> QCoro::Task<> LinkingFlow<Api, Connection>::load()
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    std::optional<Connection> saved;
    std::optional<Connection> pending;
    std::optional<QString> failure;
    try {
        // The pending record is read only when there is no saved link.
        saved = co_await Api::saved(store);
        if (!saved) pending = co_await Api::pending(store);
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!goesOn(self)) co_return;
    if (failure) {
        m_phase = Phase::disconnected;
        fail(*failure);
        co_return;
    }
    if (saved) {
        m_connection = saved;
        m_phase = Phase::connected;
        emit changed();
        // Not awaited: the state is shown at once and the status call runs on its own.
        refresh();
    } else if (pending) {
        // The limit counts again from this opening.
        m_pending = pending;
        enterWaiting();
    } else {
        m_phase = Phase::disconnected;
        emit changed();
    }
}

template <typename Api, typename Connection>
QCoro::Task<> LinkingFlow<Api, Connection>::connectAccount()
{
    // m_busy stops a second start while one is still under way.
    if (m_busy) co_return;
    QPointer<AccountLinking> self(this);
    const std::shared_ptr<Api> api = m_api;
    ConnectionStore &store = *m_options.store;
    m_busy = true;
    m_error.reset();
    emit changed();
    const typename Api::Result answer = co_await api->start();
    if (!goesOn(self)) co_return;

    const std::optional<LinkStart> start = LinkFlow::acceptStart(answer.status, answer.body);
    if (!start) {
        fail(Api::message(answer, api->baseUrl()));
        co_return;
    }
    // Stored before the browser opens: a later opening waits for it, whatever happens here.
    Connection pending{};
    pending.id = start->connection;
    pending.secret = start->secret;
    m_pending = pending;
    const std::optional<Connection> record = pending;
    try {
        co_await Api::savePending(store, record);
    } catch (const UserError &error) {
        // The browser has not opened yet, so the in-memory pending link is simply dropped.
        if (!goesOn(self)) co_return;
        m_pending.reset();
        fail(error.message());
        co_return;
    }
    if (!goesOn(self)) co_return;

    // An empty address from acceptStart is treated the same as a browser that failed to open.
    if (!start->authorizeUrl.isEmpty() && m_options.browser->open(start->authorizeUrl)) {
        m_busy = false;
        enterWaiting();
        co_return;
    }
    // On this path m_pending and the stored record both stay, so a later opening waits on that
    // link.
    if (keepsUnopenedPage()) {
        fail(QStringLiteral("Impossible d’ouvrir le navigateur."));
        co_return;
    }
    if (tellsServiceOfUnopenedPage()) tellServiceToForget(api, pending);
    m_pending.reset();
    std::optional<QString> failure;
    try {
        // A failure to clear the store replaces the browser text in the message shown.
        co_await Api::savePending(store, kNone<Connection>);
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!goesOn(self)) co_return;
    fail(failure.value_or(QStringLiteral("Impossible d’ouvrir le navigateur.")));
}

template <typename Api, typename Connection> void LinkingFlow<Api, Connection>::tick()
{
    checkPending();
}

template <typename Api, typename Connection>
QCoro::Task<> LinkingFlow<Api, Connection>::checkPending()
{
    // m_polling keeps ticks from starting a second status call while one is awaited.
    if (!m_pending || m_polling) co_return;
    if (waitedTooLong()) {
        QCoro::Task<> ending =
            cancelWaiting(QStringLiteral("Temps dépassé : recommencez la connexion."));
        co_await std::move(ending);
        co_return;
    }
    QPointer<AccountLinking> self(this);
    const std::shared_ptr<Api> api = m_api;
    const Connection pending = *m_pending;
    m_polling = true;
    const typename Api::Result answer = co_await api->status(pending);
    if (!goesOn(self)) co_return;
    m_polling = false;
    // An answer about a link given up meanwhile, or that has moved on, says nothing any more.
    if (m_phase != Phase::waiting || !m_pending || m_pending->id != pending.id) co_return;

    const QString state = lenient::text(answer.body, "state").value_or(QString());
    // Without a code step, "confirm" falls through to the later branches, and when none of them
    // matches, polling just goes on.
    if (answer.status == 200 && state == QLatin1String("confirm") && hasCodeStep()) {
        stopPolling();
        m_phase = Phase::confirm;
        m_error.reset();
        emit changed();
    } else if (answer.status == 200 && state == QLatin1String("connected")) {
        stopPolling();
        // linkedFrom builds the saved link from the pending one and the answer body.
        const Connection linked = linkedFrom(pending, answer.body);
        co_await finish(linked);
    } else if (Api::isGone(answer)) {
        QCoro::Task<> ending = cancelWaiting(refusedText(state));
        co_await std::move(ending);
    }
}

template <typename Api, typename Connection>
QCoro::Task<> LinkingFlow<Api, Connection>::sendCode(QString typed)
{
    // An account without the code step has no confirm call.
    if constexpr (!requires(Api & api, Connection link, QString code) {
                      api.confirm(link, code);
                  }) {
        co_return;
    } else {
        if (!m_pending || m_busy) co_return;
        const std::optional<QString> digits = LinkFlow::codeDigits(typed);
        if (!digits) {
            m_error = QStringLiteral("Le code a 6 chiffres.");
            emit changed();
            co_return;
        }
        QPointer<AccountLinking> self(this);
        const std::shared_ptr<Api> api = m_api;
        const Connection pending = *m_pending;
        m_busy = true;
        m_error.reset();
        emit changed();
        const typename Api::Result answer = co_await api->confirm(pending, *digits);
        if (!goesOn(self)) co_return;

        // A 200 finishes with the pending link exactly as it was sent.
        if (answer.status == 200) {
            co_await finish(pending);
            co_return;
        }
        const QString error = answer.error();
        // Other failures leave the link waiting and only show the message; a gone link or
        // "not_waiting" ends the wait.
        if (!Api::isGone(answer) && error != QLatin1String("not_waiting")) {
            fail(Api::message(answer, api->baseUrl()));
            co_return;
        }
        m_busy = false;
        // "unknown_connection" right after a code is shown with the too-many-tries text instead of
        // the generic one.
        QCoro::Task<> ending = cancelWaiting(error == QLatin1String("unknown_connection")
                                                 ? LinkFlow::tooManyTriesText()
                                                 : Api::message(answer, api->baseUrl()));
        co_await std::move(ending);
    }
}

template <typename Api, typename Connection>
QCoro::Task<> LinkingFlow<Api, Connection>::cancelWaiting(std::optional<QString> text)
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    // Polling stops first, so no new status call starts for a link being dropped.
    stopPolling();
    if (m_pending && tellsServiceOfGivenUp()) tellServiceToForget(m_api, *m_pending);
    m_pending.reset();
    try {
        co_await Api::savePending(store, kNone<Connection>);
    } catch (const UserError &error) {
        // Read again at the next opening, where the service says the link is over.
        if (!text) text = error.message();
    }
    if (!goesOn(self)) co_return;
    m_busy = false;
    m_phase = Phase::disconnected;
    m_error = text;
    emit changed();
}

template <typename Api, typename Connection>
QCoro::Task<> LinkingFlow<Api, Connection>::finish(Connection linked)
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    const std::optional<Connection> record = linked;
    std::optional<QString> failure;
    try {
        // The saved link is written before the pending one is cleared, so if saving fails the
        // pending record is still there.
        co_await Api::save(store, record);
        co_await Api::savePending(store, kNone<Connection>);
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!goesOn(self)) co_return;
    if (failure) {
        // Still waiting in the store: the service says "connected" again at the next poll.
        m_busy = false;
        enterWaiting();
        fail(*failure);
        co_return;
    }
    m_busy = false;
    m_connection = linked;
    m_pending.reset();
    m_phase = Phase::connected;
    m_error.reset();
    emit changed();
    // afterLinking is a separate step from finish, and by default it runs refresh.
    co_await afterLinking();
}

template <typename Api, typename Connection>
QCoro::Task<> LinkingFlow<Api, Connection>::afterLinking()
{
    co_await refresh();
}

template <typename Api, typename Connection>
QCoro::Task<> LinkingFlow<Api, Connection>::disconnect()
{
    if (!m_connection || m_busy) co_return;
    QPointer<AccountLinking> self(this);
    const std::shared_ptr<Api> api = m_api;
    const Connection linked = *m_connection;
    m_busy = true;
    emit changed();
    const typename Api::Result answer = co_await api->disconnect(linked);
    if (!goesOn(self)) co_return;
    // With no answer or a 5xx, the saved link stays so a later try can withdraw the access.
    if (const std::optional<QString> kept = LinkFlow::disconnectKept(answer.status)) {
        fail(*kept);
        co_return;
    }
    // False when the store failed or the flow stopped; the link is then kept in memory as well.
    const bool erased = co_await keep(kNone<Connection>);
    if (!erased) co_return;
    m_busy = false;
    m_connection.reset();
    forgetDetails();
    m_phase = Phase::disconnected;
    m_error.reset();
    emit changed();
}

template <typename Api, typename Connection> QCoro::Task<> LinkingFlow<Api, Connection>::refresh()
{
    if (!m_connection) co_return;
    QPointer<AccountLinking> self(this);
    const std::shared_ptr<Api> api = m_api;
    const Connection linked = *m_connection;
    const typename Api::Result answer = co_await api->status(linked);
    if (!goesOn(self)) co_return;

    if (Api::isGone(answer)) {
        const bool erased = co_await keep(kNone<Connection>);
        if (!erased) co_return;
        m_connection.reset();
        forgetDetails();
        m_phase = Phase::disconnected;
        m_error = goneText();
        emit changed();
    } else if (answer.status == 200) {
        // take updates the flow from a 200 status answer for the current link.
        co_await take(linked, answer);
    }
}

template <typename Api, typename Connection>
QCoro::Task<bool> LinkingFlow<Api, Connection>::keep(std::optional<Connection> link)
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    std::optional<QString> failure;
    try {
        co_await Api::save(store, link);
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!goesOn(self)) co_return false;
    // The store failure is reported here, so callers only need to stop on false.
    if (failure) fail(*failure);
    co_return !failure;
}

// The members are defined only in this file, so these three pairs are the only ones this template
// is compiled for.
template class LinkingFlow<CanvaApi, CanvaConnection>;
template class LinkingFlow<MetaApi, MetaConnection>;
template class LinkingFlow<TikTokApi, TikTokConnection>;

} // namespace vp
