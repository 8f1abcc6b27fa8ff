/*
 * Reads one ticket object from a player's queue reply through QueueState's lenient text reading,
 * without copying it: each accessor looks up its own keys, and a missing or wrongly typed field
 * gives an empty text or none rather than an error. The entry pointer is set once and never
 * checked, so the state owning the reply must outlive the view.
 */
#include "models/queue/queue_ticket.h"

#include "models/queue/queue_state.h"

#include <QStringList>

namespace vp {

QString QueueTicket::label() const
{
    return QueueState::textOf(*m_entry, "label");
}

std::optional<TicketNumber> QueueTicket::number() const
{
    const Json *number = json::find(*m_entry, "number");
    // is_number lets whole numbers and decimals through; a numeric text such as "8" stops here,
    // although TicketNumber could hold it.
    if (!number || !number->is_number()) return std::nullopt;
    return TicketNumber::fromJson(*number);
}

QString QueueTicket::visitor() const
{
    QStringList parts;
    // Name comes before service; a ticket with only a name gives that name alone, with no
    // separator.
    for (const char *key : {"name", "service"}) {
        const QString part = QueueState::textOf(*m_entry, key).trimmed();
        if (!part.isEmpty()) parts.append(part);
    }
    return parts.join(QStringLiteral(" · "));
}

bool QueueTicket::isCalled() const
{
    const Json *status = json::find(*m_entry, "status");
    // Only the JSON string "called" matches; a status of another kind never does.
    return status && *status == "called";
}

std::optional<QString> QueueTicket::details(const QDateTime &now) const
{
    return QueueState::ticketDetails(*m_entry, now);
}

QString QueueTicket::identity() const
{
    // The 0x1f separator keeps the two texts apart: number 12 with createdMs 3 and number 1 with
    // createdMs 23 would both give "123" if simply joined.
    return QueueState::textOf(*m_entry, "number") + QLatin1Char('\x1f') +
           QueueState::textOf(*m_entry, "createdMs");
}

} // namespace vp
