#pragma once

#include "models/accounts/meta_connection.h"
#include "models/accounts/tiktok_connection.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <optional>

namespace vp {

class ConnectionStore;
class MetaApi;
class TikTokApi;

// The links the publish sheet can send through, as the service reports them when it opens.
struct PublishLinks
{
    // The Meta link, when it has a Page to publish on.
    std::optional<MetaConnection> meta;
    // The TikTok link, when it may send videos.
    std::optional<TikTokConnection> tiktok;
    // The largest file the service takes, in bytes; 0 when it said none.
    qint64 limit = 0;
    // Why the store could not be read or written; the links read before stay.
    std::optional<QString> failure;

    // Reads the saved links and asks the service about each: a link it says is over is erased,
    // one it answers for is saved again with what it says (the Page, the account). `knownLimit`
    // stays the limit unless an answer gives one. Completes with none once `stillWanted` says
    // no after a wait (the clients may be gone by then).
    static QCoro::Task<std::optional<PublishLinks>> refresh(ConnectionStore &store, MetaApi &meta,
                                                            TikTokApi &tiktok, qint64 knownLimit,
                                                            std::function<bool()> stillWanted);

    // Erase the saved link that an upload was refused for; a store that cannot be written is
    // left as it is (the link is erased at the next opening, when the service says it again).
    static QCoro::Task<> forgetMeta(ConnectionStore &store);
    static QCoro::Task<> forgetTikTok(ConnectionStore &store);
};

} // namespace vp
