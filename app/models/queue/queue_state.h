#pragma once

#include "utils/json_fields.h"
#include "utils/json_parse_filter.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace vp {

// The visitor queue as a waiting-room player reports it ("/queue"), read the lenient way the desk
// console needs: every part may be missing, a part of the wrong kind counts as missing, and a
// part read as text turns any other value into its text. The player owns the queue; this only
// answers what the console shows and sends.
class QueueState
{
  public:
    // One call of the history: the queue letter and the number called.
    struct Call
    {
        QString queue;
        int number = 0;

        bool operator==(const Call &) const = default;
    };

    // A row of "Derniers appels".
    struct PastCall
    {
        QString queue;
        int number = 0;
        QString desk;
    };

    static constexpr int kRecentCalls = 8;
    static constexpr int kHighestNumber = 999;
    // The most tickets a state keeps: a player gone wrong lists millions, more than a desk can
    // look through.
    static constexpr qsizetype kMostTickets = 20000;
    // The most calls of the history a state keeps, newest first: the rows of "Derniers appels"
    // and the newest call of each desk are among them, unless the desk has called none of late.
    static constexpr qsizetype kMostCalls = 1000;
    // The most queues whose count a state keeps in "waiting" and in "last": a waiting room has a
    // few dozen queues, and the console offers the first kMostChoices of QueueAgentView.
    static constexpr qsizetype kMostCounts = 1000;
    // The most queues and the most desks a state keeps of the config's lists: a waiting room has
    // a few dozen, and the console offers the first kMostChoices queues of QueueAgentView and the
    // first hundred desks that have a name.
    static constexpr qsizetype kMostListed = 1000;
    // The most elements and keys a state keeps inside the values it reads as text (a ticket's
    // name given as a list...), over the whole reply: each is at least a character of a text,
    // and a tooltip shows 2,000 of them.
    static constexpr qsizetype kMostNested = 20000;

    // What a parse of a reply left out past the bounds above, as the player sent it: tickets,
    // calls of the history, queues counted in "waiting" and in "last", and the config's queues
    // and desks.
    struct LeftOut
    {
        qsizetype tickets = 0;
        qsizetype calls = 0;
        qsizetype waiting = 0;
        qsizetype last = 0;
        qsizetype queues = 0;
        qsizetype desks = 0;

        bool operator==(const LeftOut &) const = default;
    };

    // Anything but an object reads as a queue with nothing in it. `leftOut`: what replyFilter()
    // left out of the reply.
    explicit QueueState(Json reply = Json::object());
    QueueState(Json reply, LeftOut leftOut);

    // What a parse of a reply's text keeps for the state, so that a reply of megabytes costs
    // memory only for what the console reads, whatever its shape: of the parts above, the keys
    // read; of "tickets", the first kMostTickets objects; of the config's lists, their first
    // kMostListed objects; of "history", its first kRecentCalls entries and the objects after
    // them, kMostCalls in all; of "waiting" and "last", the first kMostCounts queues, their
    // numbers only; inside a value read as text, kMostNested elements and keys in all. What it
    // leaves out past these bounds it counts in `leftOut`, which must outlive the parse. Every
    // other entry, and a part of another kind than the state reads, is one the state skips.
    static json::ParseFilter replyFilter(LeftOut &leftOut);

    const Json &reply() const { return m_reply; }
    // What the reply held past the bounds of the state (see replyFilter).
    const LeftOut &leftOut() const { return m_leftOut; }

    // The value as text: "" when missing or null, a text as it is, anything else as JSON.
    static QString asText(const Json *value);
    static QString textOf(const Json &object, std::string_view key);

    // The entries of config[key] ("queues" or "desks") that are objects.
    QList<Json> list(std::string_view key) const;
    // The same entries where they stand in the reply, valid as long as this state.
    QList<const Json *> entries(std::string_view key) const;
    // The queue letters, trimmed and upper-cased, empty ones kept; [""] when there is no queue.
    QStringList letters() const;
    // The desk names, trimmed, empty ones dropped.
    QStringList deskNames() const;
    int waiting(const QString &letter) const;
    int last(const QString &letter) const;

    // The tickets of `queue` (with `status` when given), oldest first by "createdMs"; tickets
    // taken at the same time keep the player's order.
    QList<Json> tickets(const QString &queue, const std::optional<QString> &status = {}) const;
    // The same tickets where they stand in the reply, valid as long as this state: a queue of
    // thousands is not copied at every refresh.
    QList<const Json *> ticketsInPlace(const QString &queue,
                                       const std::optional<QString> &status = {}) const;
    // The last ticket, in the player's order and across every queue, of that queue and number.
    std::optional<Json> ticketOf(const QString &queue, double number) const;
    // The visitor's name on that ticket, when there is one.
    std::optional<QString> nameOf(const QString &queue, double number) const;

    // The newest call made from `desk` (from any desk when none is chosen).
    std::optional<Call> currentCall(const std::optional<QString> &desk) const;
    // The ticket of that call, when the player still lists it.
    std::optional<Json> currentTicket(const std::optional<QString> &desk) const;

    // Tickets from the kiosk when the queue has any ticket at all; numbers from a ticket roll
    // otherwise.
    bool ticketMode(const QString &queue) const;
    // The number the next call of a ticket roll gives: after 999 comes 001.
    QString nextCounterNumber(const QString &queue) const;
    // The rows of "Derniers appels": of the newest calls, those that carry a number.
    QList<PastCall> recentCalls() const;

    // "A 007", or "042" without a letter.
    static QString format(const QString &letter, qint64 number);
    // Name, service, arrival time and wait of a ticket, joined by " · "; none when it has none.
    static std::optional<QString> ticketDetails(const Json &ticket, const QDateTime &now);

  private:
    const Json *part(std::string_view key) const;
    int count(std::string_view key, const QString &letter) const;

    Json m_reply;
    LeftOut m_leftOut;
};

} // namespace vp
