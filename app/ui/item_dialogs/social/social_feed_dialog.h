#pragma once

#include "config/api_keys.h"
#include "models/playlist_item.h"
#include "services/account_linking.h"

#include <qcoro/qcorotask.h>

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

    // `accounts` are what the social accounts screen uses, which the dialog also opens.
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent,
                                                         AccountLinking::Options accounts,
                                                         ApiKeys keys,
                                                         std::optional<PlaylistItem> initial);
};

} // namespace vp
