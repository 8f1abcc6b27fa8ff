#include "services/accounts/canva_linking.h"

#include "services/accounts/connection_store.h"
#include "utils/lenient_json.h"
#include "utils/user_error.h"

#include <QTimer>

namespace vp {

CanvaLinking::CanvaLinking(Options options, std::function<void()> onLinked, QObject *parent)
    : SingleAccountLinking(options, std::shared_ptr<CanvaApi>(options.clients.canva()), parent),
      m_onLinked(std::move(onLinked))
{
    // From the event loop: the owner is shown by then and follows the changes.
    QTimer::singleShot(0, this, [this] { open(); });
}

QString CanvaLinking::message(const MakerAnswer &answer) const
{
    return messageOf(answer);
}

CanvaConnection CanvaLinking::linkedFrom(const CanvaConnection &pending,
                                         const Json &statusBody) const
{
    return pending.withName(lenient::text(statusBody, "name").value_or(QString()));
}

QCoro::Task<> CanvaLinking::afterLinking()
{
    if (m_onLinked) m_onLinked();
    co_return;
}

QCoro::Task<> CanvaLinking::open()
{
    QPointer<AccountLinking> self(this);
    ConnectionStore &store = *m_options.store;
    const std::shared_ptr<CanvaApi> api = m_client;
    std::optional<CanvaConnection> saved;
    std::optional<CanvaConnection> waiting;
    try {
        saved = co_await CanvaApi::saved(store);
        if (!saved) waiting = co_await CanvaApi::pending(store);
    } catch (const UserError &error) {
        if (!goesOn(self)) co_return;
        m_phase = Phase::disconnected;
        fail(error.message());
        co_return;
    }
    if (!goesOn(self)) co_return;
    if (!saved && !waiting) {
        m_phase = Phase::disconnected;
        emit changed();
        co_return;
    }
    if (!saved) {
        // The limit counts again from this opening; the service is asked at once.
        m_pending = LinkKey::of(*waiting);
        enterWaiting();
        co_await checkPending();
        co_return;
    }

    // Shown once the service has said what became of it.
    const CanvaConnection savedLink = *saved;
    const MakerAnswer answer = co_await api->status(savedLink);
    if (!goesOn(self)) co_return;
    const QString state = lenient::text(answer.body, "state").value_or(QString());
    if (answer.status == 200 && state == QLatin1String("connected")) {
        const CanvaConnection named =
            savedLink.withName(lenient::text(answer.body, "name").value_or(savedLink.name));
        const std::optional<CanvaConnection> record = named;
        const bool kept = co_await keep(record);
        if (!goesOn(self)) co_return;
        if (!kept) {
            // The store's failure is shown; the link stays in use as it was saved.
            m_connection = savedLink;
            m_phase = Phase::connected;
            emit changed();
            co_return;
        }
        m_connection = named;
        m_phase = Phase::connected;
        emit changed();
        co_await afterLinking();
    } else if (CanvaApi::isGone(answer)) {
        const bool erased = co_await keep(kNone);
        if (!goesOn(self)) co_return;
        m_phase = Phase::disconnected;
        if (!erased) {
            // The store's failure is shown; the service has said the link is over.
            emit changed();
            co_return;
        }
        if (state == QLatin1String("revoked") || answer.error() == QLatin1String("revoked")) {
            m_error =
                QStringLiteral("L’accès à Canva a été retiré : connectez de nouveau votre compte.");
        }
        emit changed();
    } else {
        // Used as saved: the search or the refresh button asks for the designs.
        m_connection = savedLink;
        m_phase = Phase::connected;
        m_error = message(answer);
        emit changed();
    }
}

QCoro::Task<> CanvaLinking::abandon()
{
    return cancelWaiting();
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
    m_error = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    emit changed();
}

} // namespace vp
