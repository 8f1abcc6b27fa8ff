#pragma once

#include "models/accounts/canva_connection.h"
#include "models/accounts/canva_design.h"
#include "services/accounts/canva_api.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

namespace vp {

class ConnectionStore;

// What asking for one page of the account's designs came to.
struct CanvaListing
{
    enum class Kind {
        // The page came: its designs and what asks for the next one.
        listed,
        // It did not, and `text` says why; the link stays.
        failed,
        // The service no longer holds the link, which is erased: `text` says so.
        unlinked,
    };

    Kind kind = Kind::failed;
    QList<CanvaDesign> designs = {};
    QString continuation = {};
    QString text = {};

    bool operator==(const CanvaListing &) const = default;
};

// The listing of the Canva account's designs page by page, as the design dialog asks for it.
class CanvaDesignListing
{
  public:
    // Asks for the page after `continuation` (the first one when empty) among the designs
    // matching `search`. A store that cannot be written gives a failed listing.
    static QCoro::Task<CanvaListing> ask(CanvaApi &api, ConnectionStore &store,
                                         CanvaConnection connection, QString continuation,
                                         QString search);
    // How a page reads: listed on success; else the client's text of the answer, the link being
    // over when its code names a link the service no longer holds. `baseUrl` is the service's
    // address setting.
    static CanvaListing read(const CanvaDesignPage &page, const QString &baseUrl);
};

} // namespace vp
