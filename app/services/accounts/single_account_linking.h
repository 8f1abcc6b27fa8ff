#pragma once

#include "platform/clock.h"
#include "platform/url_opener.h"
#include "services/accounts/account_linking.h"
#include "services/accounts/connection_store.h"
#include "utils/lenient_json.h"
#include "utils/user_error.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vp {

// The frame of AccountLinking for a service that links one account: `Api` is its client
// (MetaApi, TikTokApi, CanvaApi) and `Link` its record.
//
// Opening reads the saved link (then refreshed) or the one still waiting (waited for again, the
// limit counted anew); connecting stores the new link as waiting before the browser opens; the
// wait asks the service at each tick, one request at a time, until the link asks for the code,
// is made, is refused or has waited too long; the 6-digit code makes it; disconnecting withdraws
// the access at the service and forgets the link, unless the service could not be reached or
// failed to do it.
template <typename Api, typename Link> class SingleAccountLinking : public AccountLinking
{
  public:
    const std::optional<Link> &connection() const { return m_connection; }
    bool linked() const override { return m_connection.has_value(); }

    QCoro::Task<> connectAccount() override;
    // One poll of the link that waits; nothing while another is under way.
    QCoro::Task<> checkPending();
    // For an account that has the code step.
    QCoro::Task<> sendCode(QString typed) override;
    QCoro::Task<> cancelWaiting(std::optional<QString> text = std::nullopt) override;
    QCoro::Task<> disconnect() override;

  protected:
    SingleAccountLinking(Options options, std::shared_ptr<Api> api, QObject *parent)
        : AccountLinking({options.store, options.clock, options.browser, options.stillWanted}, api,
                         parent),
          m_options(std::move(options)), m_client(std::move(api))
    {}

    // Reads the store and picks the first phase; the account's constructor starts it.
    QCoro::Task<> load();
    // Saves `linked` as the account's link and shows it, then refreshes it.
    QCoro::Task<> finish(Link linked);
    // Stores `link` as the saved link (none removes it). False, with the store's failure shown,
    // when it could not be stored or the owner no longer wants the answer.
    QCoro::Task<bool> keep(std::optional<Link> link);
    // Enters the wait: the limit counts from now, the first poll comes one interval later.
    void enterWaiting();

    // Asks the service about the saved link: one gone for good is erased and said so, the answer
    // that reports it is taken (take), any other answer changes nothing.
    QCoro::Task<> refresh();
    // Keeps what a status answer of 200 says of the saved link `linked`.
    virtual QCoro::Task<> take(Link linked, MakerAnswer answer) = 0;
    // What follows a link just made: by default, the refresh.
    virtual QCoro::Task<> afterLinking() { co_await refresh(); }
    // The link a "connected" status answer makes of the waiting one.
    virtual Link linkedFrom(const Link &pending, const Json &statusBody) const = 0;
    // Whether a link whose page the browser did not open is withdrawn at the service too.
    virtual bool tellsServiceOfUnopenedPage() const = 0;
    // Whether such a link stays stored, to be waited for at the next opening.
    virtual bool keepsUnopenedPage() const { return false; }
    // Whether a link given up, refused or out of time is withdrawn at the service.
    virtual bool tellsServiceOfGivenUp() const { return true; }

    // Drops what the account keeps beside its link, once the link is forgotten.
    virtual void forgetDetails() {}

    void tick() override { checkPending(); }

    // The record of a link that has only its identifier and secret.
    static Link recordOf(const LinkKey &key)
    {
        Link link{};
        link.id = key.id;
        link.secret = key.secret;
        return link;
    }

    Options m_options;
    // The client, as the account's own calls take it.
    std::shared_ptr<Api> m_client;
    std::optional<Link> m_connection;

    static inline const std::optional<Link> kNone;
};

template <typename Api, typename Link> QCoro::Task<> SingleAccountLinking<Api, Link>::load()
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    std::optional<Link> saved;
    std::optional<Link> pending;
    std::optional<QString> failure;
    try {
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
        refresh();
    } else if (pending) {
        // The limit counts again from this opening.
        m_pending = LinkKey::of(*pending);
        enterWaiting();
    } else {
        m_phase = Phase::disconnected;
        emit changed();
    }
}

template <typename Api, typename Link> void SingleAccountLinking<Api, Link>::enterWaiting()
{
    m_phase = Phase::waiting;
    m_since = m_options.clock->now();
    startPolling(m_options.pollInterval);
    emit changed();
}

template <typename Api, typename Link>
QCoro::Task<> SingleAccountLinking<Api, Link>::connectAccount()
{
    if (m_busy) co_return;
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    const std::optional<LinkStart> start = co_await beginLink(false);
    if (!start) co_return;

    // Stored before the browser opens: a later opening waits for it, whatever happens here.
    const LinkKey pending{start->connection, start->secret};
    m_pending = pending;
    const std::optional<Link> record = recordOf(pending);
    try {
        co_await Api::savePending(store, record);
    } catch (const UserError &error) {
        if (!goesOn(self)) co_return;
        m_pending.reset();
        fail(error.message());
        co_return;
    }
    if (!goesOn(self)) co_return;

    if (!start->authorizeUrl.isEmpty() && m_options.browser->open(start->authorizeUrl)) {
        m_busy = false;
        enterWaiting();
        co_return;
    }
    if (keepsUnopenedPage()) {
        fail(QStringLiteral("Impossible d’ouvrir le navigateur."));
        co_return;
    }
    if (tellsServiceOfUnopenedPage()) forgetAtService(pending);
    m_pending.reset();
    std::optional<QString> failure;
    try {
        co_await Api::savePending(store, kNone);
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!goesOn(self)) co_return;
    fail(failure.value_or(QStringLiteral("Impossible d’ouvrir le navigateur.")));
}

template <typename Api, typename Link> QCoro::Task<> SingleAccountLinking<Api, Link>::checkPending()
{
    if (!m_pending || m_polling) co_return;
    const QDateTime now = m_options.clock->now();
    if (waitedTooLong(m_since.value_or(now), now, m_options.waitLimit)) {
        QCoro::Task<> ending =
            cancelWaiting(QStringLiteral("Temps dépassé : recommencez la connexion."));
        co_await std::move(ending);
        co_return;
    }
    const LinkKey pending = *m_pending;
    const std::optional<MakerAnswer> answer = co_await askAboutPending();
    if (!answer) co_return;

    const QString state = lenient::text(answer->body, "state").value_or(QString());
    if (answer->status == 200 && state == QLatin1String("confirm") && Api::service.codeStep) {
        stopPolling();
        m_phase = Phase::confirm;
        m_error.reset();
        emit changed();
    } else if (answer->status == 200 && state == QLatin1String("connected")) {
        stopPolling();
        const Link linked = linkedFrom(recordOf(pending), answer->body);
        co_await finish(linked);
    } else if (Api::isGone(*answer)) {
        QCoro::Task<> ending = cancelWaiting(Api::refusedText(state));
        co_await std::move(ending);
    }
}

template <typename Api, typename Link>
QCoro::Task<> SingleAccountLinking<Api, Link>::sendCode(QString typed)
{
    if (!Api::service.codeStep) co_return;
    const auto sent = co_await confirmCode(std::move(typed));
    if (!sent) co_return;
    const auto &[pending, answer] = *sent;
    if (answer.status == 200) {
        co_await finish(recordOf(pending));
        co_return;
    }
    const QString error = answer.error();
    if (!Api::isGone(answer) && error != QLatin1String("not_waiting")) {
        fail(messageOf(answer));
        co_return;
    }
    m_busy = false;
    QCoro::Task<> ending =
        cancelWaiting(error == QLatin1String("unknown_connection") ? AccountApi::tooManyTriesText()
                                                                   : messageOf(answer));
    co_await std::move(ending);
}

template <typename Api, typename Link>
QCoro::Task<> SingleAccountLinking<Api, Link>::cancelWaiting(std::optional<QString> text)
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    stopPolling();
    if (m_pending && tellsServiceOfGivenUp()) forgetAtService(*m_pending);
    m_pending.reset();
    try {
        co_await Api::savePending(store, kNone);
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

template <typename Api, typename Link>
QCoro::Task<> SingleAccountLinking<Api, Link>::finish(Link linked)
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    const std::optional<Link> record = linked;
    std::optional<QString> failure;
    try {
        co_await Api::save(store, record);
        co_await Api::savePending(store, kNone);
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
    co_await afterLinking();
}

template <typename Api, typename Link> QCoro::Task<> SingleAccountLinking<Api, Link>::disconnect()
{
    if (!m_connection || m_busy) co_return;
    QPointer<AccountLinking> self(this);
    const std::shared_ptr<Api> api = m_client;
    const Link linked = *m_connection;
    m_busy = true;
    emit changed();
    const MakerAnswer answer = co_await api->disconnect(linked);
    if (!goesOn(self)) co_return;
    if (const std::optional<QString> kept = AccountApi::disconnectKept(answer.status)) {
        fail(*kept);
        co_return;
    }
    const bool erased = co_await keep(kNone);
    if (!erased) co_return;
    m_busy = false;
    m_connection.reset();
    forgetDetails();
    m_phase = Phase::disconnected;
    m_error.reset();
    emit changed();
}

template <typename Api, typename Link> QCoro::Task<> SingleAccountLinking<Api, Link>::refresh()
{
    if (!m_connection) co_return;
    QPointer<AccountLinking> self(this);
    const std::shared_ptr<Api> api = m_client;
    const Link linked = *m_connection;
    const MakerAnswer answer = co_await api->status(linked);
    if (!goesOn(self)) co_return;

    if (Api::isGone(answer)) {
        const bool erased = co_await keep(kNone);
        if (!erased) co_return;
        m_connection.reset();
        forgetDetails();
        m_phase = Phase::disconnected;
        m_error = Api::goneText();
        emit changed();
    } else if (answer.status == 200) {
        co_await take(linked, answer);
    }
}

template <typename Api, typename Link>
QCoro::Task<bool> SingleAccountLinking<Api, Link>::keep(std::optional<Link> link)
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
    if (failure) fail(*failure);
    co_return !failure;
}

} // namespace vp
