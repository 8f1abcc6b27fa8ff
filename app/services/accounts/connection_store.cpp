#include "services/accounts/connection_store.h"

#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "services/accounts/secret_kept_error.h"
#include "utils/lenient_json.h"

#include <QHash>
#include <QObject>

#include <coroutine>
#include <deque>
#include <stdexcept>

namespace vp {

namespace {

std::optional<Json> storedObject(const std::optional<QString> &text)
{
    if (!text) return std::nullopt;
    std::optional<Json> parsed = json::parse(text->toUtf8());
    if (!parsed || !parsed->is_object() || !lenient::text(*parsed, "id")) return std::nullopt;
    return parsed;
}

// The secret goes right after the identifier, where the records write it.
Json withSecret(const Json &stored, const QString &secret)
{
    Json record = Json::object();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (it.key() == "secret") continue;
        record[it.key()] = it.value();
        if (it.key() == "id") record["secret"] = json::text(secret);
    }
    return record;
}

// The stored array, or an empty one for anything that is not an array.
Json storedList(const std::optional<QString> &text)
{
    if (!text) return Json::array();
    std::optional<Json> parsed = json::parse(text->toUtf8());
    if (!parsed || !parsed->is_array()) return Json::array();
    return std::move(*parsed);
}

Json withoutId(const Json &list, const QString &id)
{
    Json kept = Json::array();
    for (const Json &entry : list) {
        if (lenient::text(entry, "id") != id) kept.push_back(entry);
    }
    return kept;
}

// `list` without the secrets that moved. A record written since with another secret keeps it.
Json withoutMoved(Json list, const QHash<QString, QString> &moved)
{
    for (Json &entry : list) {
        const std::optional<QString> id = lenient::text(entry, "id");
        const std::optional<QString> clear = lenient::text(entry, "secret");
        if (id && clear && moved.contains(*id) && moved.value(*id) == *clear) {
            entry = ConnectionStore::withoutSecret(entry);
        }
    }
    return list;
}

QString toText(const Json &json)
{
    return QString::fromStdString(json.dump());
}

// The record with its secret: one still written in the record is taken as it is.
QCoro::Task<std::optional<Json>> withStoredSecret(SecretStore &secrets, QString key, Json stored)
{
    const std::optional<QString> id = lenient::text(stored, "id");
    if (!id) co_return std::nullopt;
    if (lenient::text(stored, "secret")) co_return stored;
    const QString entry = ConnectionStore::entryName(key, *id);
    const std::optional<QString> secret = co_await secrets.read(entry);
    if (!secret) co_return std::nullopt;
    co_return withSecret(stored, *secret);
}

// The link of a holder record, when it is an object with a text "id".
const Json *linkOf(const Json &record, const std::string &member)
{
    const Json *link = lenient::value(record, member);
    if (!link || !link->is_object() || !lenient::text(*link, "id")) return nullptr;
    return link;
}

// Removes the entry of the record `id` under `key`, failing with SecretKeptError when the
// protected store cannot: the caller then leaves the record where it is.
QCoro::Task<> removeEntry(SecretStore &secrets, QString key, QString id)
{
    const QString entry = ConnectionStore::entryName(key, id);
    std::optional<QString> cause;
    try {
        co_await secrets.remove(entry);
    } catch (const SecretStoreError &failure) {
        cause = failure.message();
    }
    if (cause) {
        throw SecretKeptError(QStringLiteral("Le compte relié reste enregistré sur cet ordinateur"),
                              *cause);
    }
}

// Writes the entry of a record about to replace `previousId`'s, then removes the previous entry;
// when that fails, the new entry goes again and the SecretKeptError is raised, so the caller
// leaves the stored record as it was.
QCoro::Task<> replaceEntry(SecretStore &secrets, QString key, std::optional<QString> previousId,
                           QString id, QString secret)
{
    const QString entry = ConnectionStore::entryName(key, id);
    co_await secrets.write(entry, secret);
    if (!previousId || *previousId == id) co_return;
    std::optional<SecretKeptError> failure;
    try {
        co_await removeEntry(secrets, key, *previousId);
    } catch (const SecretKeptError &kept) {
        failure = kept;
    }
    if (!failure) co_return;
    try {
        co_await secrets.remove(entry);
    } catch (const SecretStoreError &) {
        // The store fails as a whole: the new entry is only left behind, and the record that
        // names the previous one is still stored.
    }
    throw *failure;
}

} // namespace

// Operations on one key go one at a time, in the order they were asked for. A waiting operation
// is resumed from the event loop once the one before it is over.
class ConnectionStore::Locks : public QObject
{
  public:
    struct Line
    {
        std::deque<std::coroutine_handle<>> waiting;
    };
    // Keys with an operation under way.
    QHash<QString, Line> lines;
};

struct ConnectionStore::Turn
{
    Locks &locks;
    QString key;

    bool await_ready()
    {
        if (locks.lines.contains(key)) return false;
        locks.lines.insert(key, {});
        return true;
    }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        locks.lines[key].waiting.push_back(waiter);
    }
    void await_resume() {}
};

class ConnectionStore::Hold
{
  public:
    Hold(Locks &locks, QString key) : m_locks(locks), m_key(std::move(key)) {}
    ~Hold()
    {
        Locks::Line &line = m_locks.lines[m_key];
        if (line.waiting.empty()) {
            m_locks.lines.remove(m_key);
            return;
        }
        // The key passes to the next one, which starts from the event loop rather than inside
        // this operation's unwinding.
        const std::coroutine_handle<> next = line.waiting.front();
        line.waiting.pop_front();
        QMetaObject::invokeMethod(
            &m_locks, [next] { next.resume(); }, Qt::QueuedConnection);
    }
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

  private:
    Locks &m_locks;
    QString m_key;
};

ConnectionStore::ConnectionStore(Preferences &preferences, SecretStore &secrets)
    : m_preferences(preferences), m_secrets(secrets), m_locks(std::make_unique<Locks>())
{}

ConnectionStore::~ConnectionStore() = default;

QString ConnectionStore::entryName(const QString &key, const QString &id)
{
    return key + QLatin1Char('/') + id;
}

Json ConnectionStore::withoutSecret(const Json &record)
{
    Json stored = record;
    stored.erase("secret");
    return stored;
}

QCoro::Task<bool> ConnectionStore::protectClearSecret(SecretStore &secrets, QString key,
                                                      Json stored)
{
    const std::optional<QString> id = lenient::text(stored, "id");
    const std::optional<QString> clear = lenient::text(stored, "secret");
    if (!id || !clear) co_return false;
    const QString entry = entryName(key, *id);
    try {
        co_await secrets.write(entry, *clear);
    } catch (const UserError &) {
        co_return false;
    }
    co_return true;
}

QCoro::Task<std::optional<Json>> ConnectionStore::read(QString key)
{
    Turn turn{*m_locks, key};
    co_await turn;
    const Hold hold(*m_locks, key);

    const std::optional<QString> text = m_preferences.getString(key);
    std::optional<Json> stored = storedObject(text);
    if (!stored) co_return std::nullopt;
    const QString entry = entryName(key, *lenient::text(*stored, "id"));

    if (const std::optional<QString> clear = lenient::text(*stored, "secret")) {
        // Until the secret has moved, the record is left whole; it moves at a later read.
        QCoro::Task<bool> moving = protectClearSecret(m_secrets, key, *stored);
        if (co_await std::move(moving)) {
            const QString rewritten = QString::fromStdString(withoutSecret(*stored).dump());
            m_preferences.update(key, [&](const std::optional<QString> &current) {
                return current == text ? std::optional(rewritten) : std::nullopt;
            });
        }
        co_return withSecret(*stored, *clear);
    }

    const std::optional<QString> secret = co_await m_secrets.read(entry);
    if (!secret) co_return std::nullopt;
    co_return withSecret(*stored, *secret);
}

QCoro::Task<> ConnectionStore::write(QString key, std::optional<Json> record)
{
    Turn turn{*m_locks, key};
    co_await turn;
    const Hold hold(*m_locks, key);

    const std::optional<Json> stored = storedObject(m_preferences.getString(key));
    const std::optional<QString> previousId = stored ? lenient::text(*stored, "id") : std::nullopt;
    if (!record) {
        // The entry goes first: when the protected store cannot remove it, the record stays whole.
        if (previousId) co_await removeEntry(m_secrets, key, *previousId);
        m_preferences.remove(key);
        co_return;
    }

    const std::optional<QString> id = lenient::text(*record, "id");
    const std::optional<QString> secret = lenient::text(*record, "secret");
    if (!id || !secret)
        throw std::invalid_argument("ConnectionStore: a record needs an id and a secret");

    co_await replaceEntry(m_secrets, key, previousId, *id, *secret);
    m_preferences.setString(key, QString::fromStdString(withoutSecret(*record).dump()));
}

QCoro::Task<QList<Json>> ConnectionStore::readList(QString key)
{
    Turn turn{*m_locks, key};
    co_await turn;
    const Hold hold(*m_locks, key);

    const Json list = storedList(m_preferences.getString(key));
    QList<Json> records;
    for (const Json &stored : list) {
        std::optional<Json> record = co_await withStoredSecret(m_secrets, key, stored);
        if (record) records.append(std::move(*record));
    }
    co_return records;
}

QCoro::Task<QHash<QString, QString>> ConnectionStore::protectListSecrets(QString key,
                                                                         QString skippedId)
{
    const Json list = storedList(m_preferences.getString(key));
    QHash<QString, QString> moved;
    for (const Json &stored : list) {
        const std::optional<QString> id = lenient::text(stored, "id");
        const std::optional<QString> clear = lenient::text(stored, "secret");
        if (!id || !clear || *id == skippedId) continue;
        QCoro::Task<bool> moving = protectClearSecret(m_secrets, key, stored);
        if (co_await std::move(moving)) moved.insert(*id, *clear);
    }
    co_return moved;
}

QCoro::Task<> ConnectionStore::keepInList(QString key, Json record)
{
    const std::optional<QString> id = lenient::text(record, "id");
    const std::optional<QString> secret = lenient::text(record, "secret");
    if (!id || !secret)
        throw std::invalid_argument("ConnectionStore: a record needs an id and a secret");

    Turn turn{*m_locks, key};
    co_await turn;
    const Hold hold(*m_locks, key);

    // The secret goes first: a record is never in the array without it.
    const QString entry = entryName(key, *id);
    co_await m_secrets.write(entry, *secret);
    QCoro::Task<QHash<QString, QString>> protecting = protectListSecrets(key, *id);
    const QHash<QString, QString> moved = co_await std::move(protecting);
    const Json stored = withoutSecret(record);
    m_preferences.update(key, [&](const std::optional<QString> &current) {
        Json list = withoutMoved(withoutId(storedList(current), *id), moved);
        list.push_back(stored);
        return std::optional(toText(list));
    });
}

QCoro::Task<> ConnectionStore::removeFromList(QString key, QString id)
{
    Turn turn{*m_locks, key};
    co_await turn;
    const Hold hold(*m_locks, key);

    bool secretInList = false;
    for (const Json &stored : storedList(m_preferences.getString(key))) {
        if (lenient::text(stored, "id") == id && lenient::text(stored, "secret")) {
            secretInList = true;
        }
    }
    try {
        co_await removeEntry(m_secrets, key, id);
    } catch (const SecretKeptError &) {
        // A secret still written in the array leaves with its record; any other record stays
        // until its entry is gone.
        if (!secretInList) throw;
    }
    QCoro::Task<QHash<QString, QString>> protecting = protectListSecrets(key, id);
    const QHash<QString, QString> moved = co_await std::move(protecting);
    m_preferences.update(key, [&](const std::optional<QString> &current) {
        return std::optional(toText(withoutMoved(withoutId(storedList(current), id), moved)));
    });
}

QCoro::Task<std::optional<Json>>
ConnectionStore::readHolder(QString key, std::string member,
                            std::function<bool(const Json &)> whole)
{
    Turn turn{*m_locks, key};
    co_await turn;
    const Hold hold(*m_locks, key);

    const std::optional<QString> text = m_preferences.getString(key);
    if (!text) co_return std::nullopt;
    std::optional<Json> record = json::parse(text->toUtf8());
    if (!record || !record->is_object()) co_return std::nullopt;
    const Json *link = linkOf(*record, member);
    if (!link || !whole(*record)) co_return std::nullopt;
    const Json stored = *link;
    std::optional<Json> withItsSecret = co_await withStoredSecret(m_secrets, key, stored);
    if (!withItsSecret) co_return std::nullopt;
    (*record)[member] = std::move(*withItsSecret);
    co_return record;
}

QCoro::Task<> ConnectionStore::writeHolder(QString key, std::string member,
                                           std::optional<Json> record)
{
    std::optional<QString> id;
    std::optional<QString> secret;
    if (record) {
        const Json *link = lenient::value(*record, member);
        if (link) {
            id = lenient::text(*link, "id");
            secret = lenient::text(*link, "secret");
        }
        if (!id || !secret)
            throw std::invalid_argument("ConnectionStore: a link needs an id and a secret");
    }

    Turn turn{*m_locks, key};
    co_await turn;
    const Hold hold(*m_locks, key);

    std::optional<QString> previousId;
    if (const std::optional<QString> previous = m_preferences.getString(key)) {
        if (const std::optional<Json> stored = json::parse(previous->toUtf8())) {
            if (const Json *link = lenient::value(*stored, member)) {
                previousId = lenient::text(*link, "id");
            }
        }
    }
    if (!record) {
        if (previousId) co_await removeEntry(m_secrets, key, *previousId);
        m_preferences.remove(key);
        co_return;
    }
    co_await replaceEntry(m_secrets, key, previousId, *id, *secret);
    Json stored = *record;
    stored[member] = withoutSecret(stored[member]);
    m_preferences.setString(key, toText(stored));
}

} // namespace vp
