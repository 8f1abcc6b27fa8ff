/*
 * Decides whether to offer publishing a sent playlist on social networks. An item counts only when
 * it is an image or a video whose local file exists and has a known extension. The offer stands
 * when some item counts and either the Meta link has a chosen Page, or the TikTok link may upload
 * and some counted item is a video. offeredAfterSend first reads both saved links from the store
 * and answers no if that read throws.
 */
#include "services/accounts/social_offer.h"

#include "services/accounts/meta_api.h"
#include "services/accounts/tiktok_api.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace vp {

namespace {

bool hasPublishableExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    static const QSet<QString> extensions = {
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("heif"),
        QStringLiteral("mp4"),  QStringLiteral("mov"),  QStringLiteral("m4v"),
    };
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // lastIndexOf takes the last dot, so "a.tar.MP4" yields "mp4" after toLower. A name with no
    // dot, or one whose only dot comes first such as ".mp4", is refused.
    if (dot <= 0) return false;
    return extensions.contains(name.mid(dot + 1).toLower());
}

} // namespace

QList<PlaylistItem> SocialOffer::publishableItems(const SavedPlaylist &playlist)
{
    QList<PlaylistItem> publishable;
    for (const PlaylistItem &item : playlist.items) {
        if (item.type != PlaylistItemType::image && item.type != PlaylistItemType::video) continue;
        if (!item.localFilePath || item.localFilePath->isEmpty()) continue;
        if (!hasPublishableExtension(*item.localFilePath)) continue;
        // The disk check comes last, after the cheap tests; a missing path or a folder is skipped.
        if (!QFileInfo(*item.localFilePath).isFile()) continue;
        publishable.append(item);
    }
    return publishable;
}

bool SocialOffer::offered(const std::optional<MetaConnection> &meta,
                          const std::optional<TikTokConnection> &tiktok,
                          const QList<PlaylistItem> &publishable)
{
    if (publishable.isEmpty()) return false;
    // A chosen Page is enough for any counted item, while TikTok only counts when some item is a
    // video.
    if (meta && meta->page) return true;
    return tiktok && tiktok->canUpload &&
           std::any_of(publishable.begin(), publishable.end(), [](const PlaylistItem &item) {
               return item.type == PlaylistItemType::video;
           });
}

QCoro::Task<bool> SocialOffer::offeredAfterSend(ConnectionStore &store, SavedPlaylist sent)
{
    std::optional<MetaConnection> meta;
    std::optional<TikTokConnection> tiktok;
    try {
        meta = co_await MetaApi::saved(store);
        tiktok = co_await TikTokApi::saved(store);
    } catch (const std::exception &) {
        co_return false;
    }
    co_return offered(meta, tiktok, publishableItems(sent));
}

} // namespace vp
