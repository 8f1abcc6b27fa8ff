/*
 * Runs the Canva link through its phases. load reads the saved or waiting record from
 * ConnectionStore and asks CanvaApi about it. connectAccount stores a waiting record before
 * opening the browser, checkPending polls it until connected, gone or out of time, and disconnect
 * asks the service to unlink. Each coroutine holds a QPointer and checks goesOn(self) after every
 * await before touching members, keeping its own copy of the store reference and the shared
 * client. m_busy blocks a second connectAccount or disconnect, m_polling keeps status requests
 * from overlapping, and each state change ends with changed.
 */
#include "services/canva_linking.h"

#include "platform/url_opener.h"
#include "services/canva_api.h"
#include "services/connection_store.h"
#include "utils/lenient_json.h"
#include "utils/user_error.h"

#include <QTimer>

namespace vp {

namespace {

// Awaited calls take named values: GCC 12 destroys the temporaries made inside a co_await
// expression twice.
const std::optional<CanvaConnection> kNone;

// Not awaited: the dialog goes on at once, and the record is read again at the next opening.
QCoro::Task<> forgetPending(ConnectionStore &store)
{
    // Started without an await from abandon, so a thrown UserError has no caller to reach and must
    // be caught here.
    try {
        co_await CanvaApi::savePending(store, kNone);
    } catch (const UserError &) {
        // The service answers for it at the next opening.
    }
}

} // namespace

// m_api reads m_options.clients, which the base has taken over from the moved options by the time
// this member is initialised.
CanvaLinking::CanvaLinking(Options options, QObject *parent)
    : AccountLinking(std::move(options), parent), m_api(m_options.clients.canva())
{
    // From the event loop: the owner is shown by then and follows the changes.
    QTimer::singleShot(0, this, [this] { load(); });
}

CanvaLinking::~CanvaLinking() = default;

QString CanvaLinking::message(int status, const Json &body) const
{
    // Wrapping status and body as a CanvaResult lets CanvaApi::message give the same texts as the
    // client's own failed calls.
    CanvaResult result;
    result.status = status;
    result.body = body;
    return CanvaApi::message(result, m_api->baseUrl());
}

QCoro::Task<> CanvaLinking::load()
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    const std::shared_ptr<CanvaApi> api = m_api;
    std::optional<CanvaConnection> saved;
    std::optional<CanvaConnection> waiting;
    try {
        saved = co_await CanvaApi::saved(store);
        // The waiting record is read only when no saved link exists, so a saved link always wins
        // over a waiting one.
        if (!saved) waiting = co_await CanvaApi::pending(store);
    } catch (const UserError &error) {
        // A store that cannot be read leaves the phase disconnected with the store's message.
        if (!goesOn(self)) co_return;
        m_phase = Phase::disconnected;
        fail(error.message());
        co_return;
    }
    if (!goesOn(self)) co_return;
    if (!saved) {
        if (!waiting) {
            m_phase = Phase::disconnected;
            emit changed();
            co_return;
        }
        // The limit counts again from this opening; the service is asked at once.
        m_pending = waiting;
        enterWaiting();
        co_await checkPending();
        co_return;
    }

    const CanvaConnection savedLink = *saved;
    const CanvaResult answer = co_await api->status(savedLink);
    if (!goesOn(self)) co_return;
    const QString state = lenient::text(answer.body, "state").value_or(QString());
    // Only status 200 with state "connected" confirms the link. A name in the answer replaces the
    // saved one; without one the saved name stays.
    if (answer.status == 200 && state == QLatin1String("connected")) {
        const CanvaConnection named =
            savedLink.withName(lenient::text(answer.body, "name").value_or(savedLink.name));
        const std::optional<CanvaConnection> record = named;
        try {
            // A failure to save the refreshed name does not undo the link: its message is shown
            // while the phase still becomes connected.
            co_await CanvaApi::save(store, record);
        } catch (const UserError &error) {
            if (!goesOn(self)) co_return;
            m_error = error.message();
        }
        if (!goesOn(self)) co_return;
        m_connection = named;
        m_phase = Phase::connected;
        emit changed();
        emit linked();
    } else if (CanvaApi::isGone(answer)) {
        std::optional<QString> failure;
        try {
            co_await CanvaApi::save(store, kNone);
        } catch (const UserError &error) {
            failure = error.message();
        }
        if (!goesOn(self)) co_return;
        m_phase = Phase::disconnected;
        if (state == QLatin1String("revoked") || answer.error() == QLatin1String("revoked")) {
            m_error =
                QStringLiteral("L’accès à Canva a été retiré : connectez de nouveau votre compte.");
        } else {
            m_error = failure;
        }
        emit changed();
    } else {
        // Used as saved: the search or the refresh button asks for the designs.
        m_connection = savedLink;
        m_phase = Phase::connected;
        m_error = CanvaApi::message(answer, api->baseUrl());
        emit changed();
    }
}

QCoro::Task<> CanvaLinking::connectAccount()
{
    // A second request while a start or an unlink is out does nothing.
    if (m_busy) co_return;
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    const std::shared_ptr<CanvaApi> api = m_api;
    m_busy = true;
    m_error.reset();
    emit changed();
    const CanvaResult answer = co_await api->start();
    if (!goesOn(self)) co_return;
    // Without an accepted start there is nothing to store, and the service's answer becomes the
    // failure line.
    const std::optional<LinkStart> start = LinkFlow::acceptStart(answer.status, answer.body);
    if (!start) {
        fail(CanvaApi::message(answer, api->baseUrl()));
        co_return;
    }
    // Stored before the browser opens: a later opening waits for it, whatever happens here.
    const std::optional<CanvaConnection> record = CanvaConnection{start->connection, start->secret};
    try {
        co_await CanvaApi::savePending(store, record);
    } catch (const UserError &error) {
        if (!goesOn(self)) co_return;
        fail(error.message());
        co_return;
    }
    if (!goesOn(self)) co_return;
    m_pending = record;
    // When the browser opens, busy clears and the wait begins; when it does not, the stored record
    // stays for the next opening.
    if (m_options.browser->open(start->authorizeUrl)) {
        m_busy = false;
        enterWaiting();
        co_return;
    }
    fail(QStringLiteral("Impossible d’ouvrir le navigateur."));
}

void CanvaLinking::tick()
{
    // Not awaited: the call returns at once when no link waits or a request is still in flight.
    checkPending();
}

QCoro::Task<> CanvaLinking::checkPending()
{
    // The time limit is checked before any request, so a link past its limit is dropped without
    // asking the service.
    if (!m_pending || m_polling) co_return;
    if (waitedTooLong()) {
        co_await endWaiting(QStringLiteral("Temps dépassé : recommencez la connexion."));
        co_return;
    }
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    const std::shared_ptr<CanvaApi> api = m_api;
    const CanvaConnection waiting = *m_pending;
    // Set before the await and cleared after it, so ticks during the request skip.
    m_polling = true;
    emit changed();
    const CanvaResult answer = co_await api->status(waiting);
    if (!goesOn(self)) co_return;
    m_polling = false;
    // An answer about a link given up meanwhile, or that has moved on, says nothing any more.
    if (m_phase != Phase::waiting || !m_pending || m_pending->id != waiting.id) {
        emit changed();
        co_return;
    }
    const QString state = lenient::text(answer.body, "state").value_or(QString());
    if (answer.status == 200 && state == QLatin1String("connected")) {
        // Polling stops before the saves, so no tick starts another request while they run.
        stopPolling();
        const CanvaConnection linkedNow =
            waiting.withName(lenient::text(answer.body, "name").value_or(QString()));
        const std::optional<CanvaConnection> record = linkedNow;
        std::optional<QString> failure;
        try {
            // The link is saved before the waiting record is erased: a failure between the two
            // leaves the waiting record, never a lost link.
            co_await CanvaApi::save(store, record);
            co_await CanvaApi::savePending(store, kNone);
        } catch (const UserError &error) {
            failure = error.message();
        }
        if (!goesOn(self)) co_return;
        if (failure) {
            // Still waiting in the store: the service says "connected" again at the next poll.
            enterWaiting();
            fail(*failure);
            co_return;
        }
        m_connection = linkedNow;
        m_pending.reset();
        m_phase = Phase::connected;
        m_error.reset();
        emit changed();
        emit linked();
    } else if (CanvaApi::isGone(answer)) {
        // A "denied" state gets its own text; any other gone answer asks to start again.
        co_await endWaiting(state == QLatin1String("denied")
                                ? QStringLiteral("Accès non accordé dans Canva.")
                                : QStringLiteral("La connexion n’a pas abouti : recommencez."));
    } else {
        // Any other answer keeps waiting, for the next tick or the time limit.
        emit changed();
    }
}

QCoro::Task<> CanvaLinking::endWaiting(std::optional<QString> text)
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    stopPolling();
    m_pending.reset();
    try {
        co_await CanvaApi::savePending(store, kNone);
    } catch (const UserError &error) {
        // A store failure is shown only when no text was given, so a timeout or refusal text wins.
        if (!text) text = error.message();
    }
    if (!goesOn(self)) co_return;
    m_busy = false;
    m_phase = Phase::disconnected;
    m_error = text;
    emit changed();
}

// Memory is cleared at once and the store removal runs detached, so the dialog changes without
// waiting on the store.
void CanvaLinking::abandon()
{
    stopPolling();
    m_pending.reset();
    forgetPending(*m_options.store);
    m_busy = false;
    m_phase = Phase::disconnected;
    m_error.reset();
    emit changed();
}

QCoro::Task<> CanvaLinking::disconnect()
{
    // Needs a saved link and no call in flight.
    if (!m_connection || m_busy) co_return;
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    const std::shared_ptr<CanvaApi> api = m_api;
    const CanvaConnection linked = *m_connection;
    m_busy = true;
    m_error.reset();
    emit changed();
    CanvaResult answer;
    std::optional<QString> failure;
    try {
        answer = co_await api->unlink(store, linked);
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!goesOn(self)) co_return;
    // When disconnectKept answers with a text, the link stays and that text is shown; with none,
    // the link is dropped.
    if (!failure) failure = LinkFlow::disconnectKept(answer.status);
    if (failure) {
        fail(*failure);
        co_return;
    }
    forget(QString());
}

void CanvaLinking::setMessage(std::optional<QString> text)
{
    m_error = std::move(text);
    emit changed();
}

void CanvaLinking::forget(const QString &text)
{
    m_busy = false;
    m_connection.reset();
    m_phase = Phase::disconnected;
    // An empty text becomes no message, so forget(QString()) drops the link and clears the line in
    // one call.
    m_error = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    emit changed();
}

} // namespace vp
