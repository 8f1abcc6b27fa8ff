/*
 * Shared steps of linking an account through the maker's web service: checks of what the service
 * or the user hands over, a poll timer whose ticks go to the subclass's tick(), and coroutines for
 * the start, a status poll and the code. Each coroutine keeps `this` in a QPointer and the client
 * in a local shared_ptr across its await, then asks goesOn() on resuming, so a late answer touches
 * no member; subclasses set the phase from what is returned.
 */
#include "services/accounts/account_linking.h"

#include "platform/clock.h"
#include "utils/lenient_json.h"

#include <QTimer>

namespace vp {

AccountLinking::AccountLinking(Context context, std::shared_ptr<AccountApi> api, QObject *parent)
    : QObject(parent), m_context(std::move(context)), m_api(std::move(api))
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
}

AccountLinking::~AccountLinking()
{
    m_timer->stop();
}

std::optional<LinkStart> AccountLinking::acceptStart(int status, const Json &body)
{
    if (status != 200) return std::nullopt;
    const std::optional<QString> connection = lenient::text(body, "connection");
    const std::optional<QString> secret = lenient::text(body, "secret");
    const std::optional<QString> address = lenient::text(body, "authorizeUrl");
    if (!connection || !secret || !address || !address->startsWith(QLatin1String("https://"))) {
        return std::nullopt;
    }
    // An address that does not read as one is kept empty: the browser cannot open it, which the
    // screens answer as they answer a browser that did not open.
    QUrl url(*address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) url = QUrl();
    return LinkStart{*connection, *secret, *address, url};
}

std::optional<QString> AccountLinking::codeDigits(const QString &typed)
{
    QString digits;
    for (const QChar c : typed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    }
    // Other characters are dropped first: "12 34-56" gives "123456", while "1234567" has 7 digits
    // and is refused.
    if (digits.size() != 6) return std::nullopt;
    return digits;
}

bool AccountLinking::waitedTooLong(const QDateTime &since, const QDateTime &now,
                                   std::chrono::milliseconds limit)
{
    // Strictly more: exactly `limit` is not too long, and a `now` before `since` gives a negative
    // span, which never is.
    return since.msecsTo(now) > limit.count();
}

bool AccountLinking::goesOn(const QPointer<AccountLinking> &self)
{
    return self && (!self->m_context.stillWanted || self->m_context.stillWanted());
}

QString AccountLinking::serviceHost() const
{
    return MakerServiceHttp::hostName(m_api->baseUrl());
}

std::optional<std::chrono::milliseconds> AccountLinking::pollInterval() const
{
    if (!m_timer->isActive()) return std::nullopt;
    return std::chrono::milliseconds(m_timer->interval());
}

void AccountLinking::startPolling(std::chrono::milliseconds interval)
{
    // Stopping first makes a new start restart the count, so the first tick comes a full
    // `interval` from now.
    m_timer->stop();
    m_timer->start(interval);
}

void AccountLinking::stopPolling()
{
    m_timer->stop();
}

void AccountLinking::fail(const QString &text)
{
    m_busy = false;
    m_error = text;
    emit changed();
}

QString AccountLinking::messageOf(const MakerAnswer &answer) const
{
    return AccountApi::message(m_api->linkedService(), answer, m_api->baseUrl());
}

QCoro::Task<std::optional<LinkStart>> AccountLinking::beginLink(bool needsAddress)
{
    QPointer<AccountLinking> self(this);
    const std::shared_ptr<AccountApi> api = m_api;
    m_busy = true;
    m_error.reset();
    emit changed();
    // Only the copies are used across the await; if the object is gone meanwhile, goesOn() ends
    // the call before any member is read.
    const MakerAnswer answer = co_await api->start();
    if (!goesOn(self)) co_return std::nullopt;
    std::optional<LinkStart> start = acceptStart(answer.status, answer.body);
    if (!start || (needsAddress && start->authorizeUrl.isEmpty())) {
        fail(messageOf(answer));
        co_return std::nullopt;
    }
    // On success m_busy is still set: the caller ends the request it started.
    co_return start;
}

QCoro::Task<std::optional<MakerAnswer>> AccountLinking::askAboutPending()
{
    // m_polling keeps a second tick from sending while a request is out.
    if (!m_pending || m_polling) co_return std::nullopt;
    QPointer<AccountLinking> self(this);
    const std::shared_ptr<AccountApi> api = m_api;
    const LinkKey pending = *m_pending;
    m_polling = true;
    MakerAnswer answer = co_await api->status(pending);
    if (!goesOn(self)) co_return std::nullopt;
    m_polling = false;
    // An answer about a link given up meanwhile, or that has moved on, says nothing any more.
    if (m_phase != Phase::waiting || !m_pending || m_pending->id != pending.id) {
        co_return std::nullopt;
    }
    co_return answer;
}

QCoro::Task<std::optional<std::pair<LinkKey, MakerAnswer>>>
AccountLinking::confirmCode(QString typed)
{
    // A request already under way, or no waiting link, sends nothing and shows nothing.
    if (!m_pending || m_busy) co_return std::nullopt;
    const std::optional<QString> digits = codeDigits(typed);
    // A wrong count of digits is said without setting busy or calling the service.
    if (!digits) {
        m_error = QStringLiteral("Le code a 6 chiffres.");
        emit changed();
        co_return std::nullopt;
    }
    QPointer<AccountLinking> self(this);
    const std::shared_ptr<AccountApi> api = m_api;
    const LinkKey pending = *m_pending;
    m_busy = true;
    m_error.reset();
    emit changed();
    MakerAnswer answer = co_await api->confirm(pending, *digits);
    if (!goesOn(self)) co_return std::nullopt;
    // The key sent goes back with the answer, so the caller knows which link it speaks of even if
    // another is waiting by then.
    co_return std::pair(pending, std::move(answer));
}

void AccountLinking::forgetAtService(const LinkKey &link)
{
    // Not awaited: whatever the service answers, the attempt is over here.
    [](std::shared_ptr<AccountApi> api, LinkKey given) -> QCoro::Task<> {
        co_await api->disconnect(given);
    }(m_api, link);
}

} // namespace vp
