#pragma once

#include "utils/json_fields.h"

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vp {

class Preferences;
class SecretStore;

// The links to outside accounts that the maker's web service issued: each record is one JSON
// object under its own preferences key, and its "secret" lives apart in the protected store
// for secrets, in an entry of its own named after the key and the record's "id".
//
// The operations on one key never overlap: each one completes, secret store included, before the
// next one on that key starts, so two writes end with the later one and a record never pairs
// with another record's secret. When the protected store cannot be used, reading and writing
// fail with its SecretStoreError and nothing is dropped: a record stays until its entry is gone
// (SecretKeptError); a preferences failure arrives as its PreferencesError.
class ConnectionStore
{
  public:
    ConnectionStore(Preferences &preferences, SecretStore &secrets);
    ~ConnectionStore();
    ConnectionStore(const ConnectionStore &) = delete;
    ConnectionStore &operator=(const ConnectionStore &) = delete;

    // The record under `key` with its "secret" put back. None when the key is missing, its value
    // is not an object with a text "id", or its secret is found nowhere. A secret still written
    // in the preferences value (as older versions kept it) is moved to the protected store at
    // once; while the protected store cannot be used it stays where it is.
    QCoro::Task<std::optional<Json>> read(QString key);

    // Stores `record`, an object with text "id" and "secret", or, given none, removes the key and
    // the entry of the record it held; the entry of a record replaced or removed goes first.
    QCoro::Task<> write(QString key, std::optional<Json> record);

    // The same for a record type with fromJson and toJson.
    template <typename Record> QCoro::Task<std::optional<Record>> readAs(QString key)
    {
        const std::optional<Json> record = co_await read(std::move(key));
        co_return record ? Record::fromJson(*record) : std::nullopt;
    }
    template <typename Record> QCoro::Task<> writeAs(QString key, std::optional<Record> record)
    {
        return write(std::move(key), record ? std::optional(record->toJson()) : std::nullopt);
    }

    // Several accounts of one kind, kept as one JSON array of records under `key`. The records in
    // order, each with its "secret" put back; one that is not an object with a text "id", or
    // whose secret is found nowhere, is left out. A secret still written in the array (as older
    // versions kept them) is taken as it is, and moves at the next change of the array.
    QCoro::Task<QList<Json>> readList(QString key);
    // Replaces any record with the same "id" by `record` (with text "id" and "secret"), placed at
    // the end. Like removeFromList, it writes the whole array: secrets still written in it move
    // to their entries first and leave it (those the protected store does not take stay).
    QCoro::Task<> keepInList(QString key, Json record);
    // Removes the entry of the record `id`, then the record (which stays while its entry does,
    // unless its secret is still written in the array).
    QCoro::Task<> removeFromList(QString key, QString id);

    // A record that holds its link as its object member `member`, beside what else it keeps
    // (a link waiting for consent, with its address and start). None when the key is missing,
    // the value or its member is not an object with a text "id", `whole` refuses the value
    // (asked before the protected store is), or the secret is found nowhere. A secret still
    // written in the member is taken as it is.
    QCoro::Task<std::optional<Json>> readHolder(QString key, std::string member,
                                                std::function<bool(const Json &)> whole);
    // Stores `record`, whose member holds text "id" and "secret", or, given none, removes the
    // key. The entry of a link it no longer holds goes first; while the protected store keeps it,
    // the stored record stays as it was.
    QCoro::Task<> writeHolder(QString key, std::string member, std::optional<Json> record);

    // The protected entry of the record `id` under `key`.
    static QString entryName(const QString &key, const QString &id);

    // Puts a secret still written in `stored`, a record kept under `key`, into the record's
    // protected entry. True when it moved, so the record may be written again without it; false
    // when it had none or the protected store cannot be used (it then stays where it is, and the
    // record still reads).
    static QCoro::Task<bool> protectClearSecret(SecretStore &secrets, QString key, Json stored);
    // `record` without its "secret".
    static Json withoutSecret(const Json &record);

  private:
    // Moves the secrets still written in the array under `key` to their entries, except that of
    // `skippedId`, whose entry the caller writes or removes itself. Gives those that moved, by
    // record.
    QCoro::Task<QHash<QString, QString>> protectListSecrets(QString key, QString skippedId);

    class Locks;
    struct Turn;
    class Hold;

    Preferences &m_preferences;
    SecretStore &m_secrets;
    std::unique_ptr<Locks> m_locks;
};

} // namespace vp
