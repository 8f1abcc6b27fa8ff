#pragma once

#include "models/queue/queue_state.h"
#include "models/queue/queue_ticket.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vp {

// What the desk console shows of a queue state, read once per reply: a hostile player lists tens
// of thousands of queues, desks and tickets, which take longer to read than a frame lasts, so this
// is read on a worker and then only looked up. The tickets it lists point into its own state.
class QueueAgentView
{
  public:
    // A queue the agent may choose: its letter as the player gave it, and its letter and name.
    struct Choice
    {
        QString letter;
        QString label;

        bool operator==(const Choice &) const = default;
    };

    // The waiting tickets of one queue, first come first, and the keys of their rows.
    struct Waiting
    {
        QString queue;
        QList<QueueTicket> tickets;
        // Each ticket's identity, told apart by "#2", "#3"… where the player repeats one: a
        // refresh finds the row of the same ticket by it.
        QStringList keys;
    };

    // "En cours": the newest call of a desk, its visitor, and whether it waits for "Reçu" or
    // "Absent".
    struct Current
    {
        std::optional<QueueState::Call> call;
        QString visitor;
        bool awaitsVerdict = false;
    };

    // The main call: the next ticket of the kiosk, or the next number of a ticket roll.
    struct Next
    {
        QString heading;
        QString number;
        std::optional<QString> details;
        bool allowed = false;
    };

    // The queues offered as choices at most; the others are counted only.
    static constexpr int kMostChoices = 26;

    // A state not read yet: see read().
    explicit QueueAgentView(QueueState state = QueueState());

    // Reads `state` for a console showing `queue`, or the first queue when the state has no such
    // queue (see shownQueue).
    static QueueAgentView read(QueueState state, const QString &queue);

    const QueueState &state() const { return m_state; }
    // The queue letters and desk names (see QueueState::letters and deskNames).
    const QStringList &letters() const { return m_letters; }
    const QStringList &deskNames() const { return m_deskNames; }
    // Whether the player lists any queue or desk at all.
    bool configured() const { return m_configured; }
    // The queues, and the desks that have a name, the player lists: those its state keeps, and
    // those it left out past its bounds (see QueueState::LeftOut).
    qsizetype queueCount() const { return m_queueCount; }
    qsizetype deskCount() const { return m_deskCount; }
    // The first kMostChoices queues.
    const QList<Choice> &choices() const { return m_choices; }
    const Waiting &waiting() const { return m_waiting; }

    // The queue and desk a console that had chosen these shows: what the player still lists,
    // else its first queue, and its first desk when it lists any.
    QString shownQueue(const QString &queue) const;
    std::optional<QString> shownDesk(const std::optional<QString> &desk) const;
    // Reads the waiting tickets of `queue`, unless they are those read already.
    void showQueue(const QString &queue);

    Current current(const std::optional<QString> &desk) const;
    // For the queue whose waiting tickets are read.
    Next next(const QDateTime &now) const;

  private:
    QueueState m_state;
    QStringList m_letters;
    QStringList m_deskNames;
    bool m_configured = false;
    qsizetype m_queueCount = 0;
    qsizetype m_deskCount = 0;
    QList<Choice> m_choices;
    Waiting m_waiting;
};

} // namespace vp
