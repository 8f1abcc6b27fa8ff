#pragma once

#include "config/api_keys.h"
#include "models/playlist_item.h"
#include "services/accounts/account_linking.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace vp {

// Adds or edits the social feed item: the establishment's latest publications from its Page,
// its Instagram account, both, or its TikTok account. It first asks the maker's service about
// the saved links, offers only the sources that are linked, and sends the user to the social
// accounts screen when nothing usable is (loading the links again when that screen closes). The
// settings are written anew under the feed's key; only a link's identifier goes in them.
class SocialFeedDialog
{
  public:
    static constexpr int kWidth = 480;

    // Pushes the social accounts screen over `context` and completes once it is closed.
    using OpenAccounts = std::function<QCoro::Task<>(QWidget *context)>;

    // `accounts`: where the saved links are read; `openAccounts`: the way to the screen where
    // they are made.
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent,
                                                         AccountLinking::Options accounts,
                                                         OpenAccounts openAccounts, ApiKeys keys,
                                                         std::optional<PlaylistItem> initial);
};

} // namespace vp
