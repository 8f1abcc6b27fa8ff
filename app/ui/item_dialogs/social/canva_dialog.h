#pragma once

#include "config/api_keys.h"
#include "models/playlist_item.h"
#include "services/accounts/account_linking.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vp {

struct AppServices;
class UnsplashClient;

// Adds or edits the Canva design item: the dialog links the Canva account (a browser flow without
// a code step), lists its designs page by page with their thumbnails, and sets how the chosen one
// is shown (images, one per page, or a video). Only the link's identifier goes in the item; the
// settings are written anew under the item's "canva" key.
class CanvaDialog
{
  public:
    static constexpr int kMaxWidth = 780;
    static constexpr int kMaxHeight = 820;

    struct Options
    {
        // The store, clock, browser, clients and the pacing of the link.
        AccountLinking::Options accounts;
        // The service keys the item carries.
        ApiKeys keys;
        // The client that fetches the thumbnails (https only, size cap, time limit).
        std::function<std::unique_ptr<UnsplashClient>()> pictures;
    };

    static Options optionsFrom(AppServices &services);
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, Options options,
                                                         std::optional<PlaylistItem> initial);
};

} // namespace vp
