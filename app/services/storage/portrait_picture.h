#pragma once

#include "services/storage/media_store.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

#include <optional>

namespace vp {

// The photo of a person on the birthday board, on its way into the media folder. A picture larger
// than kMaxSide pixels on a side is scaled down, upright, to fit a kMaxSide square and written as
// a JPEG of quality kQuality: a player shows a portrait at a fraction of that. A picture that
// already fits, or whose size or pixels cannot be read here, is not written: the caller copies it
// as it is. Neither is one beyond the sizes the program reads (kMaxPictureSide,
// kMaxPicturePixels), which the dialogs refuse before asking.
class PortraitPicture
{
  public:
    static constexpr int kMaxSide = 800;
    static constexpr int kQuality = 85;

    // The scaled-down JPEG of the picture at `sourcePath`; none when it fits, or cannot be decoded
    // (scaledPicture(): at the scaled size where the format allows it, and nothing beyond the
    // sizes the program reads) or encoded. Runs on a worker: a path in, bytes out.
    static std::optional<QByteArray> shrunkJpeg(const QString &sourcePath);

    // Scales the picture at `sourcePath` down on a worker and writes it into `media` as
    // `baseName` + ".jpg" (MediaStore::persistBytes); the path written, none when the picture
    // is to be copied as it is. Fails with a MediaStoreError, whose text is the French one to show.
    static QCoro::Task<std::optional<QString>> storeShrunk(const MediaStore &media,
                                                           QString sourcePath, QString baseName);
};

} // namespace vp
