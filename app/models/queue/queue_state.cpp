/*
 * Holds one queue reply from a player as JSON and answers the console's questions about it: the
 * configured queues and desks, counts per queue, each queue's tickets in arrival order, the
 * current and recent calls, and the text shown for a ticket. replyFilter() is used while the reply
 * is parsed, before the state exists. It keeps only the keys read here and caps the tickets,
 * calls, queue and desk entries, counted queues and nested values kept. It tallies the dropped
 * ones in a LeftOut that the constructor then stores. A part that is missing or of the wrong kind
 * gives empty, zero or none.
 */
#include "models/queue/queue_state.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vp {

namespace {

// A number the console needs whole: the integer part, within int's range.
int whole(const Json &value)
{
    return json::numberToInteger<int>(value);
}

const Json *member(const Json &object, std::string_view key)
{
    // A non-object gives null, so callers may pass any ticket or entry without checking its kind
    // first.
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool isNumber(const Json *value)
{
    return value && value->is_number();
}

double createdMs(const Json &ticket)
{
    const Json *value = member(ticket, "createdMs");
    // A ticket without a numeric createdMs counts as time 0, so it sorts ahead of every ticket
    // with a positive time.
    return isNumber(value) ? value->get<double>() : 0.0;
}

// An instant of the years 1 to 9999. Beyond, a damaged reply's number tells nothing of a ticket:
// the clock wraps it to some hour of the day, and the wait counts millions of hours.
bool isCalendarInstant(double ms)
{
    // Both bounds are computed once, on the first call, through Qt's UTC conversion.
    static const double earliest =
        double(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
    static const double latest =
        double(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch());
    return ms >= earliest && ms <= latest;
}

// Whether `ticket` is of `queue` (UTF-8), its "queue" read as text as textOf reads it. Compared
// without making a QString: a queue of thousands is looked through at every refresh.
bool ofQueue(const Json &ticket, const std::string &queue)
{
    const Json *value = member(ticket, "queue");
    // A null or missing queue matches only the empty letter, the same way asText reads it as empty
    // text.
    if (!value || value->is_null()) return queue.empty();
    if (value->is_string()) return value->get_ref<const std::string &>() == queue;
    // Other kinds match their compact dump, so the number 1 matches queue "1", just as textOf
    // would read it.
    return value->dump() == queue;
}

QString twoDigits(qint64 value)
{
    // Pads to two digits: 7 gives "07", and 12 stays "12".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QueueState::QueueState(Json reply) : QueueState(std::move(reply), LeftOut{})
{}

// A reply that is not an object becomes an empty object, so every part lookup finds nothing
// instead of failing.
QueueState::QueueState(Json reply, LeftOut leftOut)
    : m_reply(reply.is_object() ? std::move(reply) : Json::object()), m_leftOut(leftOut)
{}

json::ParseFilter QueueState::replyFilter(LeftOut &leftOut)
{
    // The keys read at each place of the reply.
    using Names = std::vector<std::string_view>;
    // Each row pairs a path with the keys kept there; an empty name in a path stands for any list
    // element. at() needs an exact match, so the keys of deeper places are decided by insideText
    // or dropped.
    static const std::vector<std::pair<Names, Names>> readKeys = {
        {{}, {"config", "tickets", "waiting", "last", "history"}},
        {{"config"}, {"queues", "desks"}},
        {{"config", "queues", ""}, {"letter", "name"}},
        {{"config", "desks", ""}, {"name"}},
        {{"tickets", ""}, {"queue", "number", "status", "label", "name", "service", "createdMs"}},
        {{"history", ""}, {"queue", "number", "desk"}},
    };
    static const Names ticketList = {"tickets"}, queueList = {"config", "queues"},
                       deskList = {"config", "desks"}, historyList = {"history"};
    const auto at = [](json::KeyPath path, const Names &place) {
        return std::equal(path.begin(), path.end(), place.begin(), place.end());
    };
    // Inside a value that the state reads as text: under a key of a ticket, of a call, or of an
    // entry of the config's lists.
    const auto insideText = [](json::KeyPath path) {
        // Matches paths at least three deep that run through a ticket or call element, such as
        // ["tickets", "", "name"], where a name given as an object or list is being kept whole for
        // its dump.
        if (path.size() >= 3 && path[1].empty() && (path[0] == "tickets" || path[0] == "history"))
            return true;
        return path.size() >= 4 && path[0] == "config" && path[2].empty() &&
               (path[1] == "queues" || path[1] == "desks");
    };
    // What is kept so far, counted again when a repeated key starts its part anew.
    struct Kept
    {
        qsizetype tickets = 0;
        qsizetype calls = 0;
        qsizetype nested = 0;
        qsizetype queues = 0;
        qsizetype desks = 0;
        std::unordered_set<std::string> waiting;
        std::unordered_set<std::string> last;
    };
    // Shared by both callbacks through the copies of the pointer they hold, so the counts outlive
    // this call for as long as the filter does.
    auto kept = std::make_shared<Kept>();
    // leftOut is captured by reference and written during parsing, so the caller's LeftOut must
    // outlive any parse that uses this filter.
    leftOut = {};
    return json::ParseFilter{
        .keepKey =
            [kept, &leftOut, at, insideText](json::KeyPath path, std::string_view key) {
                // A top-level part named again replaces the earlier one, so its counts start over.
                // Without this reset, a second "tickets" would be capped by what the first one had
                // already used.
                if (path.empty()) {
                    if (key == "tickets") {
                        kept->tickets = 0;
                        leftOut.tickets = 0;
                    } else if (key == "history") {
                        kept->calls = 0;
                        leftOut.calls = 0;
                    } else if (key == "waiting") {
                        kept->waiting.clear();
                        leftOut.waiting = 0;
                    } else if (key == "last") {
                        kept->last.clear();
                        leftOut.last = 0;
                    }
                }
                // A config, or a list of it, named again starts its count anew.
                const bool inConfig = path.size() == 1 && path[0] == "config";
                if ((path.empty() && key == "config") || (inConfig && key == "queues")) {
                    kept->queues = 0;
                    leftOut.queues = 0;
                }
                if ((path.empty() && key == "config") || (inConfig && key == "desks")) {
                    kept->desks = 0;
                    leftOut.desks = 0;
                }
                // The keys under "waiting" and "last" are queue letters. At most kMostCounts
                // distinct letters are kept in each, and every further distinct letter is counted
                // as left out.
                if (path.size() == 1 && (path[0] == "waiting" || path[0] == "last")) {
                    const bool waiting = path[0] == "waiting";
                    std::unordered_set<std::string> &counted = waiting ? kept->waiting : kept->last;
                    std::string queue(key);
                    // A queue named again keeps its place, and takes its last count.
                    if (counted.contains(queue)) return true;
                    if (qsizetype(counted.size()) == kMostCounts) {
                        ++(waiting ? leftOut.waiting : leftOut.last);
                        return false;
                    }
                    counted.insert(std::move(queue));
                    return true;
                }
                // Every key and element inside a text value draws on one budget of kMostNested for
                // the whole reply; the nested count is never reset.
                if (insideText(path)) return kept->nested++ < kMostNested;
                // Anywhere else, a key is kept only if its exact place lists it. "letter" is kept
                // in a queue entry but dropped in a desk entry.
                for (const auto &[place, keys] : readKeys) {
                    if (at(path, place))
                        return std::find(keys.begin(), keys.end(), key) != keys.end();
                }
                // A count, or a part of another kind than the state reads ("tickets" as an
                // object...).
                return false;
            },
        .keepElement =
            [kept, &leftOut, at, insideText](json::KeyPath path, Json::value_t type) {
                const bool object = type == Json::value_t::object;
                // Only object tickets are kept, up to kMostTickets. Non-objects are dropped
                // without being counted as left out.
                if (at(path, ticketList)) {
                    if (!object) return false;
                    if (kept->tickets == kMostTickets) {
                        ++leftOut.tickets;
                        return false;
                    }
                    ++kept->tickets;
                    return true;
                }
                const bool queues = at(path, queueList);
                if (queues || at(path, deskList)) {
                    if (!object) return false;
                    qsizetype &count = queues ? kept->queues : kept->desks;
                    if (count == kMostListed) {
                        ++(queues ? leftOut.queues : leftOut.desks);
                        return false;
                    }
                    ++count;
                    return true;
                }
                if (at(path, historyList)) {
                    // The newest calls whatever they are, as "Derniers appels" counts them.
                    if (kept->calls < kRecentCalls || (object && kept->calls < kMostCalls)) {
                        ++kept->calls;
                        return true;
                    }
                    if (object) ++leftOut.calls;
                    return false;
                }
                if (insideText(path)) return kept->nested++ < kMostNested;
                // The elements of a part of another kind than the state reads ("waiting" as a
                // list, a count or a call given as a list...), or of a reply that is a list.
                return false;
            },
    };
}

QString QueueState::asText(const Json *value)
{
    // Missing or null gives empty text and a string gives itself. Any other kind gives its compact
    // JSON, so 12 reads as "12" and true as "true".
    if (!value || value->is_null()) return {};
    if (value->is_string()) return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value->dump());
}

QString QueueState::textOf(const Json &object, std::string_view key)
{
    return asText(member(object, key));
}

const Json *QueueState::part(std::string_view key) const
{
    return member(m_reply, key);
}

QList<Json> QueueState::list(std::string_view key) const
{
    QList<Json> copies;
    for (const Json *entry : entries(key))
        copies.append(*entry);
    return copies;
}

QList<const Json *> QueueState::entries(std::string_view key) const
{
    // The pointers point into m_reply and stay valid only while this state lives unchanged.
    QList<const Json *> found;
    const Json *config = part("config");
    const Json *items = config ? member(*config, key) : nullptr;
    if (!items || !items->is_array()) return found;
    for (const Json &entry : *items) {
        if (entry.is_object()) found.append(&entry);
    }
    return found;
}

QStringList QueueState::letters() const
{
    QStringList letters;
    // Letters are trimmed and upper-cased, so " a " reads as "A"; entries of another kind were
    // already skipped by entries().
    for (const Json *queue : entries("queues"))
        letters.append(textOf(*queue, "letter").trimmed().toUpper());
    // The list is never empty: with no queue configured, one empty letter stands in, and ofQueue
    // matches it with tickets that have no queue.
    if (letters.isEmpty()) letters.append(QString());
    return letters;
}

QStringList QueueState::deskNames() const
{
    QStringList names;
    for (const Json *desk : entries("desks")) {
        const QString name = textOf(*desk, "name").trimmed();
        // Desks without a name are skipped, so this list can be shorter than the desk entries.
        if (!name.isEmpty()) names.append(name);
    }
    return names;
}

int QueueState::count(std::string_view key, const QString &letter) const
{
    const Json *counts = part(key);
    // The letter is looked up as a UTF-8 key of the part; a missing part, a missing letter or a
    // non-number gives 0.
    const Json *value = counts ? member(*counts, letter.toStdString()) : nullptr;
    return isNumber(value) ? whole(*value) : 0;
}

int QueueState::waiting(const QString &letter) const
{
    return count("waiting", letter);
}

int QueueState::last(const QString &letter) const
{
    return count("last", letter);
}

QList<Json> QueueState::tickets(const QString &queue, const std::optional<QString> &status) const
{
    QList<Json> copies;
    for (const Json *ticket : ticketsInPlace(queue, status))
        copies.append(*ticket);
    return copies;
}

QList<const Json *> QueueState::ticketsInPlace(const QString &queue,
                                               const std::optional<QString> &status) const
{
    QList<const Json *> found;
    const Json *all = part("tickets");
    if (!all || !all->is_array()) return found;
    const std::string letter = queue.toStdString();
    // When a status is given, it must match a string status exactly; tickets whose status is
    // missing or not text are skipped.
    const std::optional<std::string> wanted =
        status ? std::optional(status->toStdString()) : std::nullopt;
    // Each ticket with its time, read once rather than at each comparison of the sort.
    std::vector<std::pair<double, const Json *>> timed;
    for (const Json &ticket : *all) {
        if (!ticket.is_object() || !ofQueue(ticket, letter)) continue;
        if (wanted) {
            const Json *own = member(ticket, "status");
            if (!own || !own->is_string() || own->get_ref<const std::string &>() != *wanted)
                continue;
        }
        timed.emplace_back(createdMs(ticket), &ticket);
    }
    // The stable sort keeps reply order among equal times, so tickets without a time stay in their
    // listed order.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    found.reserve(qsizetype(timed.size()));
    for (const auto &[time, ticket] : timed)
        found.append(ticket);
    return found;
}

std::optional<Json> QueueState::ticketOf(const QString &queue, double number) const
{
    // found is overwritten by each match, so the last ticket with that number wins. The number is
    // compared exactly as a double, and the result is a copy, not a pointer.
    const Json *found = nullptr;
    const Json *all = part("tickets");
    if (!all || !all->is_array()) return std::nullopt;
    const std::string letter = queue.toStdString();
    for (const Json &ticket : *all) {
        if (!ticket.is_object() || !ofQueue(ticket, letter)) continue;
        const Json *own = member(ticket, "number");
        if (isNumber(own) && own->get<double>() == number) found = &ticket;
    }
    return found ? std::optional<Json>(*found) : std::nullopt;
}

std::optional<QString> QueueState::nameOf(const QString &queue, double number) const
{
    const std::optional<Json> ticket = ticketOf(queue, number);
    if (!ticket) return std::nullopt;
    const Json *name = member(*ticket, "name");
    // An empty or non-text name counts as no name.
    if (!name || !name->is_string() || name->get<std::string>().empty()) return std::nullopt;
    return QString::fromStdString(name->get<std::string>());
}

std::optional<QueueState::Call> QueueState::currentCall(const std::optional<QString> &desk) const
{
    const Json *history = part("history");
    if (!history || !history->is_array()) return std::nullopt;
    // The first matching entry wins, so history is taken as newest first, the way the filter keeps
    // its first entries as the newest calls.
    for (const Json &entry : *history) {
        if (!entry.is_object()) continue;
        if (desk) {
            const Json *own = member(entry, "desk");
            if (!own || !own->is_string() ||
                QString::fromStdString(own->get<std::string>()) != *desk)
                continue;
        }
        const Json *number = member(entry, "number");
        if (!isNumber(number)) continue;
        // whole() keeps the integer part, so a call number 12.9 reads as 12.
        return Call{textOf(entry, "queue"), whole(*number)};
    }
    return std::nullopt;
}

std::optional<Json> QueueState::currentTicket(const std::optional<QString> &desk) const
{
    const std::optional<Call> call = currentCall(desk);
    if (!call) return std::nullopt;
    return ticketOf(call->queue, call->number);
}

// A queue is in ticket mode as soon as any ticket of any status belongs to it; otherwise it runs
// on a counter.
bool QueueState::ticketMode(const QString &queue) const
{
    const Json *all = part("tickets");
    if (!all || !all->is_array()) return false;
    const std::string letter = queue.toStdString();
    return std::any_of(all->begin(), all->end(), [&letter](const Json &ticket) {
        return ticket.is_object() && ofQueue(ticket, letter);
    });
}

QString QueueState::nextCounterNumber(const QString &queue) const
{
    // Wraps last into 0 to kHighestNumber − 1, even when it is negative, then adds one: last 41
    // gives 42, last kHighestNumber gives 1, and last −1 gives kHighestNumber.
    const int rest = ((last(queue) % kHighestNumber) + kHighestNumber) % kHighestNumber;
    return format(queue, rest + 1);
}

QList<QueueState::PastCall> QueueState::recentCalls() const
{
    QList<PastCall> rows;
    const Json *history = part("history");
    if (!history || !history->is_array()) return rows;
    int seen = 0;
    for (const Json &entry : *history) {
        // Every element counts toward the limit, objects or not, so there are at most kRecentCalls
        // rows, and fewer when some entries are skipped.
        if (seen++ == kRecentCalls) break;
        const Json *number = member(entry, "number");
        if (!entry.is_object() || !isNumber(number)) continue;
        rows.append({textOf(entry, "queue"), whole(*number), textOf(entry, "desk")});
    }
    return rows;
}

QString QueueState::format(const QString &letter, qint64 number)
{
    // Pads to three digits: ("A", 7) gives "A 007" and ("", 7) gives "007". A longer number keeps
    // all its digits.
    const QString digits = QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
    return letter.isEmpty() ? digits : letter + QLatin1Char(' ') + digits;
}

std::optional<QString> QueueState::ticketDetails(const Json &ticket, const QDateTime &now)
{
    QStringList parts;
    // The name and the service are trimmed, and either one is left out when it is blank.
    for (const char *key : {"name", "service"}) {
        const QString text = textOf(ticket, key).trimmed();
        if (!text.isEmpty()) parts.append(text);
    }
    const Json *created = member(ticket, "createdMs");
    // A missing or out-of-range creation time leaves out both the arrival time and the wait.
    if (isNumber(created) && isCalendarInstant(created->get<double>())) {
        const auto ms = json::numberToInteger<qint64>(*created);
        const QDateTime arrival = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
        qint64 waitedMs = 0;
        // The wait is now minus arrival. If that difference overflows, the arrival and the wait
        // are both left out.
        if (arrival.isValid() && !__builtin_sub_overflow(now.toMSecsSinceEpoch(), ms, &waitedMs)) {
            parts.append(QStringLiteral("arrivée à ") + twoDigits(arrival.time().hour()) +
                         QLatin1Char(':') + twoDigits(arrival.time().minute()));
            // Whole minutes, cut toward zero: a ticket from the future has waited no time.
            const qint64 minutes = waitedMs / 60000;
            // 125 minutes reads as "attend depuis 2 h 05".
            if (minutes >= 60) {
                parts.append(QStringLiteral("attend depuis %1 h ").arg(minutes / 60) +
                             twoDigits(minutes % 60));
            } else if (minutes >= 1) {
                parts.append(QStringLiteral("attend depuis %1 min").arg(minutes));
            } else {
                // Under one minute, including a negative wait, reads as just now.
                parts.append(QStringLiteral("à l’instant"));
            }
        }
    }
    // None when nothing at all is known about the ticket, so the caller can hide the details line.
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

} // namespace vp
