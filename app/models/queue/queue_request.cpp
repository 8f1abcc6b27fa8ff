/*
 * Builds the JSON body of an agent's queue request. Each factory picks an action word and fills
 * only the queue, desk and number that action needs. toJson() writes the action first, then each
 * field that is present.
 */
#include "models/queue/queue_request.h"

#include <utility>

namespace vp {

QueueRequest::QueueRequest(const char *action, std::optional<QString> queue,
                           std::optional<QString> desk, std::optional<TicketNumber> number)
    : m_action(action), m_queue(std::move(queue)), m_desk(std::move(desk)),
      m_number(std::move(number))
{}

QueueRequest QueueRequest::callNext(const QString &queue, const QString &desk)
{
    return {"next", queue, desk, std::nullopt};
}

QueueRequest QueueRequest::callNumber(const QString &queue, const QString &desk,
                                      TicketNumber number)
{
    return {"call", queue, desk, std::move(number)};
}

QueueRequest QueueRequest::recall(const QString &desk)
{
    // A recall names only the desk; no queue or number goes with it.
    return {"recall", std::nullopt, desk, std::nullopt};
}

QueueRequest QueueRequest::reset(const QString &queue)
{
    return {"reset", queue, std::nullopt, std::nullopt};
}

QueueRequest QueueRequest::received(const QString &queue, TicketNumber number)
{
    // A received visitor is sent under the action word "done".
    return {"done", queue, std::nullopt, std::move(number)};
}

QueueRequest QueueRequest::absent(const QString &queue, TicketNumber number)
{
    return {"absent", queue, std::nullopt, std::move(number)};
}

Json QueueRequest::toJson() const
{
    // The player reads the keys by name; they are written in this order all the same, as the
    // console always wrote them.
    Json body{{"action", m_action}};
    // Absent fields are left out rather than written as null: recall("Guichet 1") gives
    // {"action":"recall","desk":"Guichet 1"}.
    if (m_queue) body["queue"] = json::text(*m_queue);
    if (m_desk) body["desk"] = json::text(*m_desk);
    // The number is written by TicketNumber itself, so the value the player gave is sent back in
    // its own form.
    if (m_number) body["number"] = m_number->toJson();
    return body;
}

} // namespace vp
