#pragma once

#include "models/queue/ticket_number.h"
#include "utils/json_fields.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vp {

// A ticket of a queue state as the desk console reads it, the lenient way of QueueState: a view
// of the player's entry, valid as long as the state it comes from.
class QueueTicket
{
  public:
    explicit QueueTicket(const Json &entry) : m_entry(&entry) {}

    // Its "label", as text.
    QString label() const;
    // The player's own number, sent back as it came; none when the ticket carries no number
    // (a number given as a text calls nobody: the console never sent one back).
    std::optional<TicketNumber> number() const;
    // Name and service, trimmed and joined by " · "; empty when it has neither.
    QString visitor() const;
    // Called to a desk and not yet marked received or absent.
    bool isCalled() const;
    // Name, service, arrival time and wait (see QueueState::ticketDetails).
    std::optional<QString> details(const QDateTime &now) const;
    // Its number and the time it was taken, as text: what tells two tickets of a list apart.
    QString identity() const;

  private:
    const Json *m_entry;
};

} // namespace vp
