/*
 * Gives the Microsoft 365 client its service record and keeps its links in the ConnectionStore.
 * The saved organisations form one list: saved reads it, and keep and remove change it. One
 * pending record holds the waiting connection, the consent link and the time it started. remove
 * and savePending go through keptAs, which turns a SecretKeptError from the store into one whose
 * text says what stayed on this computer.
 */
#include "services/accounts/ms365_api.h"

#include "services/accounts/connection_store.h"
#include "services/accounts/secret_kept_error.h"
#include "utils/lenient_json.h"

namespace vp {

namespace {

const std::string kLinkMember = "connection";

// Only a connection the service no longer knows ends a link; a link it has not made yet is
// refused or over by these states.
const char *const kUnlinked[] = {"unknown_connection"};
const char *const kGoneStates[] = {"error", "expired"};

const CodeText kOwnFailures[] = {
    {"not_waiting", "Le code n’est pas encore prêt : terminez d’abord la connexion dans le "
                    "navigateur."},
};

QString startedText(const QDateTime &started)
{
    // Written with milliseconds so that startedOf, reading with Qt::ISODateWithMs, gets the same
    // time back to the millisecond.
    return started.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QDateTime> startedOf(const Json &record)
{
    // A record without "started", or with one that does not parse, is treated as unreadable, and
    // pending then gives none.
    const std::optional<QString> started = lenient::text(record, "started");
    if (!started) return std::nullopt;
    const QDateTime when = QDateTime::fromString(*started, Qt::ISODateWithMs);
    if (!when.isValid()) return std::nullopt;
    return when;
}

// The change, with the text of a record it had to leave in place naming that record.
QCoro::Task<> keptAs(QCoro::Task<> change, QString kept)
{
    // Only a SecretKeptError is reworded: its cause is kept and its text becomes `kept`. Any other
    // failure of the change propagates as it came.
    std::optional<QString> cause;
    try {
        co_await std::move(change);
    } catch (const SecretKeptError &failure) {
        cause = failure.cause();
    }
    if (cause) throw SecretKeptError(kept, *cause);
}

} // namespace

const LinkedService Ms365Api::service{
    .path = "/ms365",
    .callLimits = &HttpTimeLimits::officeCall,
    .name = "Microsoft 365",
    .notEnabled = "Microsoft 365 n’est pas encore activé",
    .notEnabledEnd = " : réessayez plus tard.",
    .tooManyRequests = "Trop de demandes : réessayez dans une heure.",
    .unlinkedErrors = kUnlinked,
    .unlinkedText = "Cette connexion n’existe plus : recommencez.",
    .goneStates = kGoneStates,
    .codeStep = true,
    .ownFailures = kOwnFailures,
};

QCoro::Task<QList<Ms365Connection>> Ms365Api::saved(ConnectionStore &store)
{
    // Arguments are named values: GCC 12 destroys the temporaries made inside a co_await
    // expression twice.
    const QString key = QLatin1String(savedKey);
    const QList<Json> records = co_await store.readList(key);
    QList<Ms365Connection> connections;
    for (const Json &record : records) {
        // Records that fromJson rejects are skipped, and the rest keep their order.
        if (std::optional<Ms365Connection> connection = Ms365Connection::fromJson(record)) {
            connections.append(std::move(*connection));
        }
    }
    co_return connections;
}

QCoro::Task<> Ms365Api::keep(ConnectionStore &store, Ms365Connection connection)
{
    return store.keepInList(QLatin1String(savedKey), connection.toJson());
}

QCoro::Task<> Ms365Api::remove(ConnectionStore &store, QString id)
{
    return keptAs(store.removeFromList(QLatin1String(savedKey), std::move(id)),
                  QStringLiteral("L’organisation reste reliée sur cet ordinateur"));
}

QCoro::Task<std::optional<Ms365Pending>> Ms365Api::pending(ConnectionStore &store)
{
    const QString key = QLatin1String(pendingKey);
    // A holder record counts only with a "link" text and a readable "started"; readHolder is given
    // this test.
    const std::function<bool(const Json &)> whole = [](const Json &record) {
        return lenient::text(record, "link") && startedOf(record);
    };
    const std::optional<Json> record = co_await store.readHolder(key, kLinkMember, whole);
    if (!record) co_return std::nullopt;
    std::optional<Ms365Connection> connection =
        Ms365Connection::fromJson(*lenient::value(*record, kLinkMember));
    if (!connection) co_return std::nullopt;
    // The two dereferences rest on the test passed to readHolder, which required both fields.
    co_return Ms365Pending{std::move(*connection), *lenient::text(*record, "link"),
                           *startedOf(*record)};
}

QCoro::Task<> Ms365Api::savePending(ConnectionStore &store, std::optional<Ms365Pending> pending)
{
    std::optional<Json> record;
    // With no pending, the record stays empty, and that empty optional is what writeHolder
    // receives.
    if (pending) {
        record = Json::object();
        (*record)[kLinkMember] = pending->connection.toJson();
        (*record)["link"] = json::text(pending->link);
        (*record)["started"] = json::text(startedText(pending->started));
    }
    return keptAs(store.writeHolder(QLatin1String(pendingKey), kLinkMember, std::move(record)),
                  QStringLiteral("La connexion en cours reste enregistrée sur cet ordinateur"));
}

} // namespace vp
