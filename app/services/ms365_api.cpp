/*
 * Talks to the maker service's Microsoft 365 routes and keeps, on this device, the linked
 * organisations and the one link still under way. Each call posts JSON through m_http and returns
 * a MetaResult; isGone and message read that result to decide whether a connection is dead and
 * what to tell the user. Saved connections are a JSON array in the preferences under savedKey,
 * each entry stored without its secret. The secret sits in the secret store under an entry named
 * from the key and the id, and the pending link is one such record under pendingKey. Writers put a
 * secret in the store before the record that needs it, and drop a record before its secret. Each
 * write to the saved list also moves to the store any secret still written in clear there.
 */
#include "services/ms365_api.h"

#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "services/connection_store.h"
#include "services/link_flow.h"
#include "utils/lenient_json.h"

#include <QHash>

namespace vp {

namespace {

// The stored form of a connection: its JSON with the secret taken out, since the secret is kept in
// the secret store instead.
Json withoutSecret(const Ms365Connection &connection)
{
    return ConnectionStore::withoutSecret(connection.toJson());
}

// The stored array, or an empty one for anything that is not an array.
Json storedList(const std::optional<QString> &text)
{
    // Nothing stored, text that is not JSON and JSON that is not an array all read as an empty
    // list, so the next write replaces a damaged value instead of failing on it.
    if (!text) return Json::array();
    std::optional<Json> parsed = json::parse(text->toUtf8());
    if (!parsed || !parsed->is_array()) return Json::array();
    return std::move(*parsed);
}

Json withoutId(const Json &list, const QString &id)
{
    Json kept = Json::array();
    for (const Json &entry : list) {
        // Every entry with this id goes, duplicates too; an entry without a text id never equals
        // `id` and is kept.
        if (lenient::text(entry, "id") != id) kept.push_back(entry);
    }
    return kept;
}

QString toText(const Json &json)
{
    return QString::fromStdString(json.dump());
}

// Secrets that older versions wrote into the list, by organisation.
using ClearSecrets = QHash<QString, QString>;

// Moves the secrets still written in the saved list to their protected entries, except that of
// `skippedId`, whose entry the caller writes or removes itself. Gives those that moved; the others
// stay in the list until a later write.
QCoro::Task<ClearSecrets> protectClearSecrets(Preferences &preferences, SecretStore &secrets,
                                              QString skippedId)
{
    const QString key = QLatin1String(Ms365Api::savedKey);
    // The list is read once, before any suspension, so callers rewrite it later from the value
    // update gives them, which is why withoutMoved checks each secret again.
    const Json list = storedList(preferences.getString(key));
    ClearSecrets moved;
    for (const Json &entry : list) {
        const std::optional<QString> id = lenient::text(entry, "id");
        const std::optional<QString> clear = lenient::text(entry, "secret");
        // An entry without an id or without a secret in clear has nothing to move.
        if (!id || !clear || *id == skippedId) continue;
        QCoro::Task<bool> moving = ConnectionStore::protectClearSecret(secrets, key, entry);
        // Only a secret the store accepted is reported, so withoutMoved never strips a secret that
        // has no other copy.
        if (co_await std::move(moving)) moved.insert(*id, *clear);
    }
    co_return moved;
}

// `list` without the secrets that moved. An entry written since with another secret keeps it.
Json withoutMoved(Json list, const ClearSecrets &moved)
{
    for (Json &entry : list) {
        const std::optional<QString> id = lenient::text(entry, "id");
        const std::optional<QString> clear = lenient::text(entry, "secret");
        // Both id and secret must match: if moved holds a → s1, an entry a with s1 loses its
        // secret, while one rewritten meanwhile to s2 keeps s2 in clear until a later write moves
        // it.
        if (id && clear && moved.contains(*id) && moved.value(*id) == *clear) {
            entry = ConnectionStore::withoutSecret(entry);
        }
    }
    return list;
}

// The record with its secret: one still written in the record is taken as it is.
QCoro::Task<std::optional<Ms365Connection>> withStoredSecret(SecretStore &secrets, QString key,
                                                             Json stored)
{
    const std::optional<QString> id = lenient::text(stored, "id");
    // A record without an id cannot name its secret entry, so it is dropped.
    if (!id) co_return std::nullopt;
    if (!lenient::text(stored, "secret")) {
        const QString entry = ConnectionStore::entryName(key, *id);
        const std::optional<QString> secret = co_await secrets.read(entry);
        // With no secret in the record and none in the store, the record is dropped rather than
        // returned without credentials.
        if (!secret) co_return std::nullopt;
        stored["secret"] = json::text(*secret);
    }
    co_return Ms365Connection::fromJson(stored);
}

QString startedText(const QDateTime &started)
{
    // Milliseconds are written so that pending can read the time back with Qt::ISODateWithMs; the
    // text carries no time-zone offset.
    return started.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

// Every request of this client uses the class's serviceLimits.
Ms365Api::Ms365Api(QString baseUrl)
    : Ms365Api(MakerServiceOptions{.baseUrl = std::move(baseUrl), .limits = serviceLimits})
{}

Ms365Api::Ms365Api(MakerServiceOptions options)
    : m_baseUrl(options.baseUrl), m_http(std::move(options))
{}

QCoro::Task<MetaResult> Ms365Api::post(QString path, Json body)
{
    // Every reply, failed or not, becomes a MetaResult; a status of 0 is what message reports as
    // no answer from the service.
    MakerServiceReply reply = co_await m_http.post(std::move(path), std::move(body));
    co_return MetaResult(std::move(reply));
}

QCoro::Task<MetaResult> Ms365Api::start()
{
    // Starting a link needs no credentials, so the body is an empty object.
    return post(QStringLiteral("/ms365/start"), Json::object());
}

QCoro::Task<MetaResult> Ms365Api::status(Ms365Connection connection)
{
    return post(QStringLiteral("/ms365/status"),
                LinkFlow::credentials(connection.id, connection.secret));
}

QCoro::Task<MetaResult> Ms365Api::confirm(Ms365Connection connection, QString code)
{
    // The same credentials as status, plus the code the user typed under "code".
    Json body = LinkFlow::credentials(connection.id, connection.secret);
    body["code"] = json::text(code);
    return post(QStringLiteral("/ms365/confirm"), std::move(body));
}

QCoro::Task<MetaResult> Ms365Api::disconnect(Ms365Connection connection)
{
    return post(QStringLiteral("/ms365/disconnect"),
                LinkFlow::credentials(connection.id, connection.secret));
}

QCoro::Task<QList<Ms365Connection>> Ms365Api::saved(Preferences &preferences, SecretStore &secrets)
{
    const QString key = QLatin1String(savedKey);
    const Json list = storedList(preferences.getString(key));
    QList<Ms365Connection> connections;
    for (const Json &entry : list) {
        // Entries are awaited one after another, so the result keeps the list's order. One whose
        // secret cannot be found is left out of the result but stays in the preferences.
        std::optional<Ms365Connection> connection = co_await withStoredSecret(secrets, key, entry);
        if (connection) connections.append(std::move(*connection));
    }
    co_return connections;
}

QCoro::Task<> Ms365Api::keep(Preferences &preferences, SecretStore &secrets,
                             Ms365Connection connection)
{
    const QString key = QLatin1String(savedKey);
    const QString entry = ConnectionStore::entryName(key, connection.id);
    // The secret goes first: a list entry is never there without it.
    co_await secrets.write(entry, connection.secret);
    // Clear secrets of the other entries are moved now; this connection's own entry is replaced
    // below, so it is skipped.
    QCoro::Task<ClearSecrets> protecting = protectClearSecrets(preferences, secrets, connection.id);
    const ClearSecrets moved = co_await std::move(protecting);
    const Json stored = withoutSecret(connection);
    preferences.update(key, [&](const std::optional<QString> &current) {
        // The list is rebuilt from the value update hands over, not from one read before the
        // awaits. The entry with this id is taken out and the new one appended, so a kept
        // connection moves to the end of the list.
        Json list = withoutMoved(withoutId(storedList(current), connection.id), moved);
        list.push_back(stored);
        return std::optional(toText(list));
    });
}

QCoro::Task<> Ms365Api::remove(Preferences &preferences, SecretStore &secrets, QString id)
{
    const QString key = QLatin1String(savedKey);
    // As in keep, other entries' clear secrets move first. The list loses this id before its
    // secret entry is removed, so no entry is left pointing at a removed secret.
    QCoro::Task<ClearSecrets> protecting = protectClearSecrets(preferences, secrets, id);
    const ClearSecrets moved = co_await std::move(protecting);
    preferences.update(key, [&](const std::optional<QString> &current) {
        return std::optional(toText(withoutMoved(withoutId(storedList(current), id), moved)));
    });
    try {
        const QString entry = ConnectionStore::entryName(key, id);
        co_await secrets.remove(entry);
    } catch (const SecretStoreError &) {
        // The organisation is gone from the list; only its entry is left behind.
    }
}

QCoro::Task<std::optional<Ms365Pending>> Ms365Api::pending(Preferences &preferences,
                                                           SecretStore &secrets)
{
    const QString key = QLatin1String(pendingKey);
    const std::optional<QString> text = preferences.getString(key);
    if (!text) co_return std::nullopt;
    const std::optional<Json> record = json::parse(text->toUtf8());
    if (!record || !record->is_object()) co_return std::nullopt;
    const Json *stored = lenient::value(*record, "connection");
    const std::optional<QString> link = lenient::text(*record, "link");
    const std::optional<QString> started = lenient::text(*record, "started");
    // Any missing or mistyped field makes the whole record unreadable: none is returned rather
    // than a partial pending link.
    if (!stored || !stored->is_object() || !link || !started) co_return std::nullopt;
    const QDateTime when = QDateTime::fromString(*started, Qt::ISODateWithMs);
    if (!when.isValid()) co_return std::nullopt;
    // The secret entry is named from pendingKey, apart from the entries of the saved connections.
    std::optional<Ms365Connection> connection = co_await withStoredSecret(secrets, key, *stored);
    if (!connection) co_return std::nullopt;
    co_return Ms365Pending{std::move(*connection), *link, when};
}

QCoro::Task<> Ms365Api::savePending(Preferences &preferences, SecretStore &secrets,
                                    std::optional<Ms365Pending> pending)
{
    const QString key = QLatin1String(pendingKey);
    const std::optional<QString> previous = preferences.getString(key);
    // The previous record's id is read only to find its secret entry; a record that does not parse
    // leaves it unknown and that entry untouched.
    std::optional<QString> previousId;
    if (previous) {
        if (const std::optional<Json> record = json::parse(previous->toUtf8())) {
            if (const Json *stored = lenient::value(*record, "connection")) {
                previousId = lenient::text(*stored, "id");
            }
        }
    }
    if (pending) {
        const QString entry = ConnectionStore::entryName(key, pending->connection.id);
        // The secret is written before the record; if writing it throws, the previous record stays
        // as it was.
        co_await secrets.write(entry, pending->connection.secret);
        Json record = Json::object();
        record["connection"] = withoutSecret(pending->connection);
        record["link"] = json::text(pending->link);
        record["started"] = json::text(startedText(pending->started));
        preferences.setString(key, toText(record));
    } else {
        preferences.remove(key);
    }
    // The old entry goes only when no record needs it: the record was cleared, or replaced by
    // another id. Re-saving the same id keeps the entry just rewritten.
    if (previousId && (!pending || *previousId != pending->connection.id)) {
        try {
            const QString entry = ConnectionStore::entryName(key, *previousId);
            co_await secrets.remove(entry);
        } catch (const SecretStoreError &) {
            // The record is replaced; only the old entry is left behind.
        }
    }
}

bool Ms365Api::isGone(const MetaResult &result)
{
    // A 403 means gone only for unknown_connection; any other status is left to LinkFlow::isGone,
    // given the names "error" and "expired".
    if (result.status == 403) return result.error() == QLatin1String("unknown_connection");
    return LinkFlow::isGone(result.status, result.error(), result.body, {"error", "expired"});
}

QString Ms365Api::message(const MetaResult &result, const QString &baseUrl)
{
    const QString error = result.error();
    // A reply that never came is reported as such, whatever error() holds.
    if (result.status == 0) return LinkFlow::noAnswerText(baseUrl);
    if (error == QLatin1String("not_configured")) {
        return QStringLiteral("Microsoft 365 n’est pas encore activé sur ") +
               MakerServiceHttp::hostName(baseUrl) + QStringLiteral(" : réessayez plus tard.");
    }
    if (error == QLatin1String("too_many_attempts")) {
        return QStringLiteral("Trop de demandes : réessayez dans une heure.");
    }
    if (error == QLatin1String("unknown_connection")) {
        return QStringLiteral("Cette connexion n’existe plus : recommencez.");
    }
    if (error == QLatin1String("bad_code")) return LinkFlow::badCodeText(result.body);
    if (error == QLatin1String("not_waiting")) {
        return QStringLiteral("Le code n’est pas encore prêt : terminez d’abord la connexion dans "
                              "le navigateur.");
    }
    // Any other code, or none, falls back to a text chosen from the status alone.
    return LinkFlow::siteErrorText(result.status);
}

} // namespace vp
