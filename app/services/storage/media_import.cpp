/*
 * Sorts the picked paths into videos and photos by their ending, copies each into the media store
 * in order, and builds a playlist item from each copy. If any copy fails, the earlier copies are
 * removed before the error propagates.
 */
#include "services/storage/media_import.h"

#include "utils/uuid.h"

#include <QFile>

#include <optional>

namespace vp {

bool MediaImport::looksLikeVideo(const QString &path)
{
    static const QStringList videoEndings = {
        QStringLiteral(".mp4"),  QStringLiteral(".mov"), QStringLiteral(".m4v"),
        QStringLiteral(".webm"), QStringLiteral(".avi"), QStringLiteral(".mkv"),
        QStringLiteral(".3gp"),
    };
    // Lower-casing first lets "CLIP.MP4" match ".mp4".
    const QString lower = path.toLower();
    for (const QString &ending : videoEndings) {
        if (lower.endsWith(ending)) return true;
    }
    return false;
}

int MediaImport::photoSecondsFrom(const QString &typed)
{
    bool ok = false;
    const int seconds = typed.trimmed().toInt(&ok);
    // For example, " 7 " gives 7, while "0" or "abc" gives kDefaultPhotoSeconds.
    return ok && seconds >= 1 ? seconds : kDefaultPhotoSeconds;
}

QCoro::Task<QList<PlaylistItem>> MediaImport::run(const MediaStore &media, QStringList paths,
                                                  int photoSeconds)
{
    qsizetype photoCount = 0;
    for (const QString &path : paths) {
        if (!looksLikeVideo(path)) ++photoCount;
    }
    // Photos are counted before copying so that every photo item shares one group id, and a lone
    // photo gets none.
    const std::optional<QString> group =
        photoCount >= 2 ? std::optional<QString>(newUuid()) : std::nullopt;

    QList<PlaylistItem> items;
    QStringList copies;
    try {
        for (const QString &path : paths) {
            const QString id = newUuid();
            const QString local = co_await media.persist(path, id);
            // Recorded right after the await, so a later failure also removes this copy.
            copies.append(local);
            if (looksLikeVideo(path)) {
                items.append(PlaylistItem::video({.id = id, .localFilePath = local}));
            } else {
                items.append(PlaylistItem::image({.id = id,
                                                  .durationSec = photoSeconds,
                                                  .localFilePath = local,
                                                  .batchGroupId = group}));
            }
        }
    } catch (const MediaStoreError &) {
        // Each copy has a name of its own (a fresh id), so removing it touches nothing else.
        for (const QString &copy : copies)
            QFile::remove(copy);
        // The copy that failed never returned a path, so it is not in the list that was removed.
        throw;
    }
    co_return items;
}

} // namespace vp
