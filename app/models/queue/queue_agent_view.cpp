/*
 * Reads a QueueState once into what the desk console shows: the queue letters, the desk names, the
 * counts that include entries left out, up to kMostChoices labelled queue choices, and the waiting
 * tickets of one queue. read() fills all of these. showQueue() reads the waiting list again only
 * when the queue changes. current() and next() look things up in the kept state to give the desk's
 * call and the main call button. The waiting tickets are built from pointers into m_state, so they
 * are always read from the state the view owns.
 */
#include "models/queue/queue_agent_view.h"

#include <QHash>

#include <utility>

namespace vp {

namespace {

// Keys tell repeated identities apart by a count suffix: identities X, Y, X give the keys X, Y,
// X#1, because seen[key]++ yields 0 for the first X and 1 for the second.
QueueAgentView::Waiting waitingOf(const QueueState &state, const QString &queue)
{
    QueueAgentView::Waiting waiting{queue, {}, {}};
    const QList<const Json *> tickets = state.ticketsInPlace(queue, QStringLiteral("waiting"));
    waiting.tickets.reserve(tickets.size());
    waiting.keys.reserve(tickets.size());
    QHash<QString, int> seen;
    for (const Json *ticket : tickets) {
        const QueueTicket &read = waiting.tickets.emplace_back(*ticket);
        QString key = read.identity();
        const int repeat = seen[key]++;
        if (repeat > 0) key += QLatin1Char('#') + QString::number(repeat);
        waiting.keys.append(key);
    }
    return waiting;
}

} // namespace

QueueAgentView::QueueAgentView(QueueState state) : m_state(std::move(state))
{}

QueueAgentView QueueAgentView::read(QueueState state, const QString &queue)
{
    QueueAgentView view(std::move(state));
    // The state is read only after it has been moved into the view, so the ticket pointers taken
    // below point into view.m_state, not into the moved-from argument.
    const QueueState &read = view.m_state;
    view.m_letters = read.letters();
    view.m_deskNames = read.deskNames();
    const QList<const Json *> queues = read.entries("queues");
    // Any queue or desk object makes the view configured, even one whose letter or name is empty.
    view.m_configured = !queues.isEmpty() || !read.entries("desks").isEmpty();
    view.m_queueCount = queues.size() + read.leftOut().queues;
    // The desks left out are counted whether they have a name or not: their names were not read.
    view.m_deskCount = view.m_deskNames.size() + read.leftOut().desks;
    // Only the first kMostChoices queues become choices. The letter is taken raw, not trimmed or
    // upper-cased as letters() gives it. {"letter":"B","name":"Caisse"} gives the label "B ·
    // Caisse", and a missing, non-text or empty name leaves just "B".
    for (const Json *entry : queues.mid(0, kMostChoices)) {
        const QString letter = QueueState::textOf(*entry, "letter");
        QString label = letter;
        const Json *name = json::find(*entry, "name");
        if (name && name->is_string() && !name->get_ref<const std::string &>().empty())
            label += QStringLiteral(" · ") + json::toQString(name->get_ref<const std::string &>());
        view.m_choices.append({letter, label});
    }
    view.m_waiting = waitingOf(read, view.shownQueue(queue));
    return view;
}

QString QueueAgentView::shownQueue(const QString &queue) const
{
    // letters() always holds at least one entry (an empty letter when no queue is listed), so
    // first() always exists.
    return m_letters.contains(queue) ? queue : m_letters.first();
}

std::optional<QString> QueueAgentView::shownDesk(const std::optional<QString> &desk) const
{
    // With no named desk, the desk passed in comes back unchanged, even when it is none.
    if (!m_deskNames.isEmpty() && (!desk || !m_deskNames.contains(*desk)))
        return m_deskNames.first();
    return desk;
}

void QueueAgentView::showQueue(const QString &queue)
{
    // Showing the same queue again keeps the tickets already read instead of scanning every ticket
    // again.
    if (m_waiting.queue != queue) m_waiting = waitingOf(m_state, queue);
}

QueueAgentView::Current QueueAgentView::current(const std::optional<QString> &desk) const
{
    // With no call, or no ticket matching the call, the visitor stays empty and no verdict is
    // awaited.
    Current current{m_state.currentCall(desk), {}, false};
    if (!current.call) return current;
    const std::optional<Json> ticket = m_state.ticketOf(current.call->queue, current.call->number);
    if (!ticket) return current;
    const QueueTicket read(*ticket);
    current.visitor = read.visitor();
    current.awaitsVerdict = read.isCalled();
    return current;
}

QueueAgentView::Next QueueAgentView::next(const QDateTime &now) const
{
    const QString &queue = m_waiting.queue;
    Next next{QStringLiteral("Appeler le suivant"), {}, std::nullopt, true};
    // A queue with no ticket of any status runs on a counter roll, so the button offers the
    // counter's next number and stays allowed.
    if (!m_state.ticketMode(queue)) {
        next.number = m_state.nextCounterNumber(queue);
        return next;
    }
    // In ticket mode with nobody waiting, the button is disabled and shows a dash.
    if (m_waiting.tickets.isEmpty()) {
        next.heading = QStringLiteral("Personne en attente");
        next.number = QStringLiteral("—");
        next.allowed = false;
        return next;
    }
    // The first waiting ticket is the earliest by creation time, since ticketsInPlace sorts them
    // that way.
    const QueueTicket &first = m_waiting.tickets.first();
    next.number = first.label();
    next.details = first.details(now);
    return next;
}

} // namespace vp
