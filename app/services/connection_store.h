#pragma once

#include "utils/json_fields.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <memory>
#include <optional>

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
// fail with its SecretStoreError and nothing stored is dropped or rewritten; a preferences
// failure arrives as its PreferencesError.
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
    // the entry of the record it held.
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
    class Locks;
    struct Turn;
    class Hold;

    Preferences &m_preferences;
    SecretStore &m_secrets;
    std::unique_ptr<Locks> m_locks;
};

} // namespace vp
