#include "services/accounts/account_linking.h"

#include "platform/clock.h"

#include <QTimer>

namespace vp {

AccountLinking::AccountLinking(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
}

AccountLinking::~AccountLinking()
{
    m_timer->stop();
}

bool AccountLinking::goesOn(const QPointer<AccountLinking> &self)
{
    return self && (!self->m_options.stillWanted || self->m_options.stillWanted());
}

std::optional<std::chrono::milliseconds> AccountLinking::pollInterval() const
{
    if (!m_timer->isActive()) return std::nullopt;
    return std::chrono::milliseconds(m_timer->interval());
}

void AccountLinking::enterWaiting()
{
    m_phase = Phase::waiting;
    m_since = m_options.clock->now();
    m_timer->stop();
    m_timer->start(m_options.pollInterval);
    emit changed();
}

void AccountLinking::stopPolling()
{
    m_timer->stop();
}

bool AccountLinking::waitedTooLong() const
{
    const QDateTime now = m_options.clock->now();
    return LinkFlow::waitedTooLong(m_since.value_or(now), now, m_options.waitLimit);
}

void AccountLinking::fail(const QString &text)
{
    m_busy = false;
    m_error = text;
    emit changed();
}

} // namespace vp
