#pragma once

#include "services/accounts/connection_store.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

namespace vp {

// The records of a service that links one account: the saved link and the one being set up, of
// type `Link`, under the client `Api`'s `savedKey` and `pendingKey`.
template <typename Api, typename Link> struct LinkRecords
{
    // None when not stored or unreadable.
    static QCoro::Task<std::optional<Link>> saved(ConnectionStore &store)
    {
        return store.readAs<Link>(QLatin1String(Api::savedKey));
    }
    static QCoro::Task<std::optional<Link>> pending(ConnectionStore &store)
    {
        return store.readAs<Link>(QLatin1String(Api::pendingKey));
    }
    // Given none, removes the record.
    static QCoro::Task<> save(ConnectionStore &store, std::optional<Link> link)
    {
        return store.writeAs(QLatin1String(Api::savedKey), std::move(link));
    }
    static QCoro::Task<> savePending(ConnectionStore &store, std::optional<Link> link)
    {
        return store.writeAs(QLatin1String(Api::pendingKey), std::move(link));
    }
};

} // namespace vp
