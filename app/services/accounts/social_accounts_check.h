#pragma once

#include "models/modules/social_feed_settings.h"
#include "services/accounts/maker_clients.h"

#include <qcoro/qcorotask.h>

namespace vp {

class ConnectionStore;

// The saved Page and TikTok links, each asked about at the maker's service first: a link the
// service reports gone for good is erased, one it answers for is updated (the Page it names as
// chosen, the account's name and rights) and saved, and any other answer leaves it as saved.
class SocialAccountsCheck
{
  public:
    // Uses clients of its own, made from `clients` and dropped at the end. A store that cannot
    // be used fails with its UserError.
    static QCoro::Task<SocialFeedAccounts> run(ConnectionStore &store, MakerClients clients);
};

} // namespace vp
