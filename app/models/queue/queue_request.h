#pragma once

#include "models/queue/ticket_number.h"
#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// What an agent asks of a player's visitor queue, in the player's words: the body of a queue
// request. Each kind names only what the player needs for it.
class QueueRequest
{
  public:
    // The next visitor of a queue, to a desk.
    static QueueRequest callNext(const QString &queue, const QString &desk);
    // A given number, typed by the agent or picked among those waiting: the player's own value
    // goes back as it came.
    static QueueRequest callNumber(const QString &queue, const QString &desk, TicketNumber number);
    // The visitor last called to a desk, called again.
    static QueueRequest recall(const QString &desk);
    // A queue's numbers start again from 001.
    static QueueRequest reset(const QString &queue);
    // The called visitor came to the desk, or did not.
    static QueueRequest received(const QString &queue, TicketNumber number);
    static QueueRequest absent(const QString &queue, TicketNumber number);

    Json toJson() const;

  private:
    QueueRequest(const char *action, std::optional<QString> queue, std::optional<QString> desk,
                 std::optional<TicketNumber> number);

    const char *m_action;
    std::optional<QString> m_queue;
    std::optional<QString> m_desk;
    std::optional<TicketNumber> m_number;
};

} // namespace vp
