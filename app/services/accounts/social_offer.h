#pragma once

#include "models/accounts/meta_connection.h"
#include "models/accounts/tiktok_connection.h"
#include "models/saved_playlist.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vp {

class ConnectionStore;

// Whether a programme just sent has something worth publishing to the linked social accounts.
// Decided from what is saved on this computer alone: no service is asked.
class SocialOffer
{
  public:
    // The programme's photos and videos, in order, whose local file exists and whose extension
    // a social network takes; never fails.
    static QList<PlaylistItem> publishableItems(const SavedPlaylist &playlist);

    // A Facebook Page is chosen and something is publishable, or else TikTok may upload and a
    // publishable video is there.
    static bool offered(const std::optional<MetaConnection> &meta,
                        const std::optional<TikTokConnection> &tiktok,
                        const QList<PlaylistItem> &publishable);

    // `offered` for `sent` with the Facebook and TikTok accounts saved in `store`. A saved
    // account that cannot be read only means no offer: the send it follows went through.
    static QCoro::Task<bool> offeredAfterSend(ConnectionStore &store, SavedPlaylist sent);
};

} // namespace vp
