#pragma once

#include "models/accounts/meta_connection.h"
#include "models/accounts/tiktok_connection.h"
#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// The accounts a social feed may show: the Page link when a Page is chosen, the TikTok link when
// it may list the account's videos.
struct SocialFeedAccounts
{
    std::optional<MetaConnection> meta;
    std::optional<TikTokConnection> tiktok;
    // TikTok is linked without the right to list its videos.
    bool tiktokUnlisted = false;

    // What of the saved links a feed can use.
    static SocialFeedAccounts usable(const std::optional<MetaConnection> &meta,
                                     const std::optional<TikTokConnection> &tiktok);

    // The chosen Page, when the Page link is usable.
    std::optional<MetaPage> page() const { return meta ? meta->page : std::nullopt; }
    bool nothingUsable() const { return !meta && !tiktok; }
    // The source that fits what is linked.
    QString fitSource(const QString &source) const;
};

// The settings of a social feed item (its "social" map) as the dialog edits them.
struct SocialFeedSettings
{
    static constexpr int kMinTotal = 5;
    static constexpr int kMaxTotal = 3600;

    QString source; // "facebook", "instagram", "both", "tiktok", or empty
    int count = 3;
    int perPost = 10;
    int perVideo = 20;
    bool showText = true;
    bool light = false;
    bool video = true;
    bool sound = false;

    // The stored map, each value kept only when it reads as the setting's type and range.
    static SocialFeedSettings read(const Json &stored);

    // Whether `accounts` serve the source.
    bool ready(const SocialFeedAccounts &accounts) const;
    // Seconds in the programme: the count times the longest a publication may stay.
    int total() const;
    // The eleven keys, built anew; none unless ready. Only the link's identifier is written.
    std::optional<Json> toJson(const SocialFeedAccounts &accounts) const;
};

} // namespace vp
