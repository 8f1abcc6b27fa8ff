/*
 * Keeps the Microsoft 365 organisations read from the ConnectionStore, picks the one that serves
 * the room, and drives the linking of a new one. load() runs from the constructor: it reads the
 * organisations and any stored link under way, then either resumes the wait or rests, and
 * refreshes the chosen organisation and those not yet ready. connectAccount() stores the link
 * under way and starts polling. tick() and checkPending() then lead the wait to the code step, to
 * finish() or to endWaiting(), and sendCode() confirms the typed code. Each coroutine checks
 * goesOn(self) after every await before touching a member. m_chosen, m_followAddress and
 * m_keptFromElsewhere together decide whether the choice follows the address.
 */
#include "services/accounts/ms365_linking.h"

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/url_opener.h"
#include "services/accounts/connection_store.h"
#include "services/accounts/ms365_api.h"
#include "utils/lenient_json.h"
#include "utils/user_error.h"

#include <QTimer>
#include <QUrl>

namespace vp {

namespace {

// An empty pending record: passing it to savePending() erases the stored link under way.
const std::optional<Ms365Pending> noPending;

// Shown by refresh() once the service says the link is gone and the organisation has been removed
// from the store.
QString goneText(const Ms365Connection &organisation)
{
    return QStringLiteral("L’organisation « ") + organisation.label() +
           QStringLiteral(" » n’est plus reliée : reliez-la de nouveau.");
}

// Set by refresh() when a connected answer says the consent is false; the organisation stays in
// the list.
QString consentWithdrawnText(const Ms365Connection &organisation)
{
    return QStringLiteral("L’administrateur Microsoft 365 de « ") + organisation.label() +
           QStringLiteral(" » a retiré l’autorisation de Vitrel Pannex : les écrans n’ont plus "
                          "l’agenda. Reliez l’organisation de nouveau.");
}

// Two empty choices count as the same and one empty choice never matches a set one; otherwise only
// the ids are compared, so an updated copy of an organisation still matches it.
bool sameId(const std::optional<Ms365Connection> &a, const std::optional<Ms365Connection> &b)
{
    if (!a || !b) return !a && !b;
    return a->id == b->id;
}

} // namespace

// Makes the client from options.makeClient and hands it to the private constructor, so
// AccountLinking and m_client share the same client.
Ms365Linking::Ms365Linking(Options options, std::optional<QString> initialConnectionId,
                           QString address, QObject *parent)
    : Ms365Linking(std::shared_ptr<Ms365Api>(options.makeClient()), options,
                   std::move(initialConnectionId), std::move(address), parent)
{}

Ms365Linking::Ms365Linking(std::shared_ptr<Ms365Api> client, const Options &options,
                           std::optional<QString> initialConnectionId, QString address,
                           QObject *parent)
    : AccountLinking({options.store, options.clock, options.browser, options.stillWanted}, client,
                     parent),
      m_options(options), m_client(std::move(client)), m_address(std::move(address))
{
    // Started but not awaited: the constructor returns while the store is still being read, and
    // the results arrive later through the signals.
    load(std::move(initialConnectionId));
}

Ms365Linking::~Ms365Linking()
{
    stopPolling();
}

// Keeps the order of m_organisations and leaves out any organisation with an empty screen key,
// such as one that sendCode() kept without its key.
QList<Ms365Connection> Ms365Linking::ready() const
{
    QList<Ms365Connection> list;
    for (const Ms365Connection &organisation : m_organisations) {
        if (!organisation.screenKey.isEmpty()) list.append(organisation);
    }
    return list;
}

std::optional<Ms365Connection> Ms365Linking::bestFor(const QString &address) const
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at < 0 || address.mid(at + 1).trimmed().isEmpty()) return std::nullopt;
    // The first ready organisation whose owns() accepts the address wins, so the stored order
    // breaks ties.
    for (const Ms365Connection &organisation : ready()) {
        if (organisation.owns(address)) return organisation;
    }
    return std::nullopt;
}

std::optional<Ms365Connection> Ms365Linking::savedWith(const QString &id) const
{
    // Searches every saved organisation, ready or not.
    for (const Ms365Connection &organisation : m_organisations) {
        if (organisation.id == id) return organisation;
    }
    return std::nullopt;
}

void Ms365Linking::notify()
{
    emit chosenChanged(m_chosen);
}

void Ms365Linking::notifyLater()
{
    // The owner hears of the choice from the event loop, never while it is still being built.
    QTimer::singleShot(0, this, [this] { notify(); });
}

// unlinked() is emitted before chosenChanged(), in the order the header promises.
void Ms365Linking::report(const std::optional<QString> &unlinkedId)
{
    if (unlinkedId) emit unlinked(*unlinkedId);
    notify();
}

void Ms365Linking::rest()
{
    // linked() only checks that the list is not empty, so a single organisation without a screen
    // key is enough for connected.
    m_phase = linked() ? Phase::connected : Phase::disconnected;
}

void Ms365Linking::setOrganisations(QList<Ms365Connection> organisations)
{
    m_organisations = std::move(organisations);
    // The phase follows the list only while resting(); a wait or code step under way keeps its
    // phase.
    if (resting()) rest();
}

void Ms365Linking::setAddress(const QString &address)
{
    m_address = address;
    // The choice is redone only while it follows the address and nothing is under way; choose()
    // and finish() clear m_followAddress, so typing no longer moves a choice the user made.
    if (m_followAddress && resting()) {
        const std::optional<Ms365Connection> best = bestFor(address);
        // chosenChanged() comes only when the id really changes, and later through the event loop;
        // changed() always comes for the new address.
        if (!sameId(best, m_chosen)) {
            m_chosen = best;
            notifyLater();
        }
    }
    emit changed();
}

QCoro::Task<> Ms365Linking::load(std::optional<QString> initialConnectionId)
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    QList<Ms365Connection> organisations;
    std::optional<Ms365Pending> pending;
    // When the store cannot be read, the message goes to m_error and loading goes on as if the
    // store were empty.
    try {
        organisations = co_await Ms365Api::saved(store);
        pending = co_await Ms365Api::pending(store);
    } catch (const UserError &failure) {
        if (!goesOn(self)) co_return;
        m_error = failure.message();
    }
    if (!goesOn(self)) co_return;
    setOrganisations(organisations);

    // With no id the choice follows the address. With an id it is the saved organisation of that
    // id, or none with m_keptFromElsewhere set when it is not here, and nothing is notified in
    // that case.
    if (!initialConnectionId) {
        m_chosen = bestFor(m_address);
        m_followAddress = true;
        notifyLater();
    } else {
        m_chosen = savedWith(*initialConnectionId);
        m_keptFromElsewhere = !m_chosen;
        if (m_chosen) notifyLater();
    }

    const QDateTime now = m_options.clock->now();
    // Expired once the time since the start reaches linkLifetime: with 48 hours, a record started
    // exactly 48 hours ago is dropped here.
    const bool expired = pending && pending->started.msecsTo(now) >= m_options.linkLifetime.count();
    if (!pending || expired) {
        if (pending) {
            // When it cannot go, it is read as expired next time too.
            std::optional<QString> kept;
            try {
                co_await Ms365Api::savePending(store, noPending);
            } catch (const UserError &failure) {
                kept = failure.message();
            }
            if (!goesOn(self)) co_return;
            if (kept) m_error = kept;
        }
        rest();
        emit changed();
    } else {
        // Resumes the stored wait. The pace is chosen from m_since, and checkPending() asks at
        // once rather than after a full tick.
        m_pending = LinkKey::of(pending->connection);
        m_link = pending->link;
        m_since = pending->started;
        m_phase = Phase::waiting;
        emit changed();
        startPolling();
        checkPending();
    }

    for (const Ms365Connection &organisation : std::as_const(m_organisations)) {
        if (sameId(organisation, m_chosen) || organisation.screenKey.isEmpty()) {
            // Started and not awaited, so several refreshes may run at once and end in any order.
            refresh(organisation);
        }
    }
}

QCoro::Task<> Ms365Linking::refresh(Ms365Connection organisation)
{
    QPointer<AccountLinking> self(this);
    // The shared client is held for the whole call, even if the linking goes meanwhile.
    const std::shared_ptr<Ms365Api> api = m_client;
    ConnectionStore &store = *m_options.store;
    const MakerAnswer answer = co_await api->status(organisation);
    if (!goesOn(self)) co_return;

    try {
        // Gone: the organisation is removed from the store and the list is read again. If it was
        // the chosen one, the choice falls back to the address. The user reads why, then
        // unlinked() and chosenChanged() follow.
        if (Ms365Api::isGone(answer)) {
            co_await Ms365Api::remove(store, organisation.id);
            QList<Ms365Connection> list = co_await Ms365Api::saved(store);
            if (!goesOn(self)) co_return;
            setOrganisations(list);
            if (sameId(organisation, m_chosen)) {
                m_chosen = bestFor(m_address);
                m_followAddress = true;
            }
            m_error = goneText(organisation);
            emit changed();
            report(organisation.id);
            co_return;
        }
        // Only a 200 with the state "connected" updates; any other answer leaves the organisation
        // as it was, without a message.
        if (answer.status == 200 &&
            lenient::text(answer.body, "state") == QLatin1String("connected")) {
            const Ms365Connection updated = organisation.withStatus(answer.body);
            co_await Ms365Api::keep(store, updated);
            if (!goesOn(self)) co_return;
            // The in-memory entry is replaced only after the store has kept the update.
            for (Ms365Connection &entry : m_organisations) {
                if (entry.id == updated.id) entry = updated;
            }
            if (sameId(updated, m_chosen)) {
                m_chosen = updated;
            } else if (!m_chosen && !m_keptFromElsewhere && m_followAddress &&
                       !updated.screenKey.isEmpty() && updated.owns(m_address)) {
                m_chosen = updated;
            }
            if (lenient::boolean(answer.body, "consent") == false) {
                m_error = consentWithdrawnText(updated);
            }
            emit changed();
            // chosenChanged() only when this update concerns the organisation now chosen.
            if (sameId(updated, m_chosen)) notify();
        }
    } catch (const UserError &failure) {
        if (!goesOn(self)) co_return;
        m_error = failure.message();
        emit changed();
    }
}

QCoro::Task<> Ms365Linking::connectAccount()
{
    QPointer<AccountLinking> self(this);
    m_hint.clear();
    // Nothing more happens when beginLink() gives no start.
    const std::optional<LinkStart> start = co_await beginLink(true);
    if (!start) co_return;
    const Ms365Connection pending{start->connection, start->secret};
    const QDateTime started = m_context.clock->now();
    const std::optional<Ms365Pending> record = Ms365Pending{pending, start->address, started};
    try {
        // The record is stored before the wait begins, so the load() of a later dialog can resume
        // the same link.
        co_await Ms365Api::savePending(*m_options.store, record);
    } catch (const UserError &failure) {
        if (!goesOn(self)) co_return;
        // When the record cannot be stored, no wait begins.
        fail(failure.message());
        co_return;
    }
    if (!goesOn(self)) co_return;
    m_pending = LinkKey::of(pending);
    m_link = start->address;
    m_since = started;
    m_busy = false;
    m_phase = Phase::waiting;
    // A new wait starts clean: a "confirm" answer leads to the code step again, and the link
    // counts as not yet copied.
    m_backFromCode = false;
    m_linkCopied = false;
    emit changed();
    startPolling();
    // Opened after polling has started, so a failure to open only adds a message and the wait goes
    // on.
    openLink();
}

void Ms365Linking::openLink()
{
    // The link comes back from the store, where anything may have been written since it was
    // received: it is opened only while it is still an https address.
    const QUrl url(m_link, QUrl::StrictMode);
    const bool opened = m_link.startsWith(QLatin1String("https://")) && url.isValid() &&
                        !url.host().isEmpty() && m_options.browser->open(url);
    if (!opened) {
        m_error = QStringLiteral(
            "Impossible d’ouvrir le navigateur : copiez le lien et ouvrez-le vous-même.");
        emit changed();
    }
}

void Ms365Linking::copyLink()
{
    // The clipboard is optional in Options, so it is checked before use.
    if (m_options.clipboard) m_options.clipboard->setText(m_link);
    m_linkCopied = true;
    emit changed();
}

void Ms365Linking::askForCode()
{
    // Polling is not stopped, but checkPending() asks nothing outside the waiting phase.
    m_phase = Phase::confirm;
    m_backFromCode = false;
    emit changed();
}

void Ms365Linking::backFromCode()
{
    m_phase = Phase::waiting;
    // The flag keeps a later "confirm" answer from leading back to the code step. Polling restarts
    // because the "confirm" branch of checkPending() stopped it.
    m_backFromCode = true;
    emit changed();
    startPolling();
}

void Ms365Linking::startPolling()
{
    const QDateTime now = m_options.clock->now();
    const QDateTime started = m_since.value_or(now);
    // With the defaults, a link started 9 minutes ago is polled every 4 s and one started 11
    // minutes ago every 30 s; with no m_since it counts from now, so the pace is fast.
    m_fastTimer = started.msecsTo(now) < m_options.fastWindow.count();
    AccountLinking::startPolling(m_fastTimer ? m_options.fastPoll : m_options.slowPoll);
}

void Ms365Linking::tick()
{
    if (m_fastTimer) {
        const QDateTime now = m_options.clock->now();
        // Once the fast window has passed, polling restarts at the slow pace and this tick asks
        // nothing.
        if (m_since.value_or(now).msecsTo(now) >= m_options.fastWindow.count()) {
            startPolling();
            return;
        }
    }
    checkPending();
}

QCoro::Task<> Ms365Linking::checkPending()
{
    // Nothing is asked with no link under way, while m_polling is set, or outside the waiting
    // phase, for example on the code step.
    if (!m_pending || m_polling || m_phase != Phase::waiting) co_return;
    const QDateTime now = m_options.clock->now();
    // The wait ends once more than linkLifetime has passed since m_since.
    if (m_since && m_since->msecsTo(now) > m_options.linkLifetime.count()) {
        endWaiting(QStringLiteral("Lien de connexion expiré (48 heures) : recommencez."));
        co_return;
    }
    // Copied before the await, because endWaiting() may reset m_pending meanwhile.
    const Ms365Connection pending{m_pending->id, m_pending->secret};
    const std::optional<MakerAnswer> asked = co_await askAboutPending();
    if (!asked) co_return;
    const MakerAnswer &answer = *asked;

    const QString state = lenient::text(answer.body, "state").value_or(QString());
    const bool ok = answer.status == 200;
    // "confirm" leads to the code step unless the user came back from it.
    if (ok && state == QLatin1String("confirm") && !m_backFromCode) {
        stopPolling();
        m_phase = Phase::confirm;
        m_error.reset();
        m_hint.clear();
        emit changed();
    } else if (ok && state == QLatin1String("connected")) {
        stopPolling();
        finish(pending.withStatus(answer.body));
    } else if (ok && state == QLatin1String("not_admin")) {
        m_hint =
            QStringLiteral("Ce compte n’est pas administrateur Microsoft 365. Copiez le lien et "
                           "envoyez-le à votre service informatique : il vous donnera le code "
                           "affiché à la fin.");
        emit changed();
    } else if (ok && state == QLatin1String("denied")) {
        m_hint = QStringLiteral(
            "Autorisation refusée dans Microsoft 365. Rouvrez le lien pour recommencer.");
        emit changed();
    } else if (Ms365Api::isGone(answer)) {
        endWaiting(QStringLiteral("La connexion n’a pas abouti : recommencez."));
    }
}

QCoro::Task<> Ms365Linking::sendCode(QString typed)
{
    QPointer<AccountLinking> self(this);
    const std::shared_ptr<Ms365Api> api = m_client;
    // The store outlives the linking: what was confirmed is kept even when it goes meanwhile.
    ConnectionStore &store = *m_options.store;
    // Nothing more happens when confirmCode() gives nothing.
    const auto sent = co_await confirmCode(std::move(typed));
    if (!sent) co_return;
    const Ms365Connection pending{sent->first.id, sent->first.secret};
    const MakerAnswer &answer = sent->second;

    // The code was accepted. Linking finishes only when the status answer also gives a screen key.
    if (answer.status == 200) {
        const MakerAnswer status = co_await api->status(pending);
        if (!goesOn(self)) co_return;
        if (status.status == 200) {
            const Ms365Connection linked = pending.withStatus(status.body);
            if (!linked.screenKey.isEmpty()) {
                co_await finish(linked);
                co_return;
            }
        }
        fail(QStringLiteral("Organisation reliée, mais le site n’a pas répondu : fermez et "
                            "rouvrez cette fenêtre."));
        // Kept without its screen key, the organisation is refreshed at the next opening.
        try {
            QCoro::Task<> kept = Ms365Api::keep(store, pending);
            co_await std::move(kept);
            // The record is dropped, so the next opening does not wait again for an organisation
            // already kept.
            QCoro::Task<> dropped = Ms365Api::savePending(store, noPending);
            co_await std::move(dropped);
        } catch (const UserError &failure) {
            if (!goesOn(self)) co_return;
            m_error = failure.message();
            emit changed();
        }
        co_return;
    }
    // A gone attempt after a code is read as too many tries.
    if (Ms365Api::isGone(answer)) {
        m_busy = false;
        endWaiting(AccountApi::tooManyTriesText());
        co_return;
    }
    // Any other answer keeps the code step, showing the service's message.
    fail(messageOf(answer));
}

QCoro::Task<> Ms365Linking::finish(Ms365Connection organisation)
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    QList<Ms365Connection> list;
    std::optional<QString> failure;
    try {
        // Kept, then the record dropped, then the list read again. A failure at any step skips the
        // later ones.
        co_await Ms365Api::keep(store, organisation);
        co_await Ms365Api::savePending(store, noPending);
        list = co_await Ms365Api::saved(store);
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!goesOn(self)) co_return;
    if (failure) {
        // Still pending: the next opening checks the link again.
        fail(*failure);
        co_return;
    }
    m_busy = false;
    m_organisations = list;
    // The stored copy when the new list has it, otherwise the organisation as given. It counts as
    // the user's pick, so the address no longer moves it.
    m_chosen = savedWith(organisation.id).value_or(organisation);
    m_keptFromElsewhere = false;
    m_followAddress = false;
    m_pending.reset();
    // m_pending is reset first, so the phase is computed with no link under way.
    rest();
    m_error.reset();
    m_hint.clear();
    emit changed();
    notify();
}

QCoro::Task<> Ms365Linking::cancelWaiting(std::optional<QString> text)
{
    // Done at once; the Task only matches the overridden signature.
    endWaiting(text);
    co_return;
}

void Ms365Linking::endWaiting(const std::optional<QString> &text)
{
    stopPolling();
    // Not awaited: the service forgets the attempt on its own in time anyway.
    if (m_pending) forgetAtService(*m_pending);
    m_pending.reset();
    // The link given up stays stored while its secret cannot go; it is dropped at a later
    // opening, and the user reads why meanwhile.
    [](QPointer<AccountLinking> self, ConnectionStore &store) -> QCoro::Task<> {
        std::optional<QString> kept;
        try {
            co_await Ms365Api::savePending(store, noPending);
        } catch (const UserError &failure) {
            kept = failure.message();
        }
        // Only a failure is reported, and only while the linking goes on. The cast holds because
        // self was made from this.
        if (!kept || !goesOn(self)) co_return;
        auto *linking = static_cast<Ms365Linking *>(self.data());
        linking->m_error = kept;
        emit linking->changed();
    }(QPointer<AccountLinking>(this), *m_options.store);
    m_busy = false;
    rest();
    // Set before the erase has ended; a later failure of that erase replaces this text.
    m_error = text;
    m_hint.clear();
    emit changed();
}

QCoro::Task<> Ms365Linking::unlink(Ms365Connection organisation)
{
    QPointer<AccountLinking> self(this);
    const std::shared_ptr<Ms365Api> api = m_client;
    ConnectionStore &store = *m_options.store;
    m_busy = true;
    emit changed();
    const MakerAnswer answer = co_await api->disconnect(organisation);
    if (!goesOn(self)) co_return;
    // Status 0 is read as no Internet: the store is left as it is and the user may try again.
    if (answer.status == 0) {
        fail(QStringLiteral(
            "Pas de connexion Internet : l’organisation n’a pas pu être déliée. Réessayez."));
        co_return;
    }
    QList<Ms365Connection> list;
    try {
        // Any other status, errors included, removes the organisation from the store.
        QCoro::Task<> removed = Ms365Api::remove(store, organisation.id);
        co_await std::move(removed);
        // The organisation is unlinked either way; only a linking still open needs the new list.
        if (!goesOn(self)) co_return;
        QCoro::Task<QList<Ms365Connection>> reread = Ms365Api::saved(store);
        list = co_await std::move(reread);
    } catch (const UserError &failure) {
        if (!goesOn(self)) co_return;
        fail(failure.message());
        co_return;
    }
    if (!goesOn(self)) co_return;
    m_busy = false;
    setOrganisations(list);
    // After unlinking, the choice goes back to following the address.
    m_chosen = bestFor(m_address);
    m_followAddress = true;
    m_keptFromElsewhere = false;
    m_error.reset();
    emit changed();
    report(organisation.id);
}

QCoro::Task<> Ms365Linking::disconnect()
{
    if (!m_chosen) co_return;
    // Copied first, since unlink() changes m_chosen.
    const Ms365Connection chosen = *m_chosen;
    co_await unlink(chosen);
}

void Ms365Linking::choose(const QString &id)
{
    // An unknown id changes nothing; any saved organisation with that id is accepted, ready or
    // not.
    const std::optional<Ms365Connection> picked = savedWith(id);
    if (!picked) return;
    m_chosen = picked;
    m_keptFromElsewhere = false;
    m_followAddress = false;
    emit changed();
    notify();
}

} // namespace vp
