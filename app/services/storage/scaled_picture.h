#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QImageReader;

namespace vp {

// How a picture meets the bounds it is shown in.
enum class PictureFit {
    inside, // whole, within the bounds (a logo on its row)
    cover,  // filling the bounds, the overflow to be cropped (a thumbnail, a photo background)
};

// The largest picture the program reads: beyond a side of 20,000 pixels or 120 megapixels a
// picture is far more than any screen shows, and decoding it would hold the computer for minutes.
constexpr int kMaxPictureSide = 20000;
constexpr qint64 kMaxPicturePixels = 120'000'000;

// The French reason why the picture at `path` is refused, read from its header before anything
// is decoded; none when its declared size is within the limits or cannot be read there.
std::optional<QString> pictureSizeRefusal(const QString &path);

// The picture at `path`, upright (its EXIF orientation applied), read at the smallest size that
// still fits inside or covers `bounds` (pixels). The decoder scales while it reads (JPEG decodes
// at 1/2, 1/4, 1/8 directly), so a photo of a hundred megapixels costs what its thumbnail costs.
// A picture already within that size keeps its own: it is never enlarged. A picture of a palette
// comes in colours (32 bits a pixel), ready to be scaled again. A null image when the
// file cannot be read or is refused for its size, or when `bounds` has no area.
QImage scaledPicture(const QString &path, const QSize &bounds, PictureFit fit);
// The same from a reader set on a file or on bytes.
QImage scaledPicture(QImageReader &reader, const QSize &bounds, PictureFit fit);

} // namespace vp
