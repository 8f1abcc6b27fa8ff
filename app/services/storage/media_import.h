#pragma once

#include "models/playlist_item.h"
#include "services/storage/media_store.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace vp {

// Photos and videos picked together in the file chooser, copied into the media folder and turned
// into programme items.
class MediaImport
{
  public:
    // The seconds per photo when the user gives none, or none that makes sense.
    static constexpr int kDefaultPhotoSeconds = 5;

    // Judged by the name only (the chooser gives nothing else): ".mp4", ".mov", ".m4v", ".webm",
    // ".avi", ".mkv" and ".3gp" in any case are videos, anything else is a photo.
    static bool looksLikeVideo(const QString &path);

    // The seconds per photo read from what the user typed: a whole number of at least 1, else
    // the default.
    static int photoSecondsFrom(const QString &typed);

    // Copies every file of `paths`, in order, into the media folder under a fresh id and makes
    // its item: a video plays in full, cropped to fill, with no transition and its sound; a
    // photo shows `photoSeconds`, cropped to fill, fading in. Photos picked together (two or
    // more) share one batch group so the editor shows them as one batch.
    //
    // All or nothing: when one copy fails, the copies this import made are removed again (they
    // would stay in the folder referenced by nothing) and the MediaStoreError is thrown.
    static QCoro::Task<QList<PlaylistItem>> run(const MediaStore &media, QStringList paths,
                                                int photoSeconds);
};

} // namespace vp
