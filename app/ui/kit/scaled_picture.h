#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace vp {

// How a picture meets the bounds it is shown in.
enum class PictureFit {
    inside, // whole, within the bounds (a logo on its row)
    cover,  // filling the bounds, the overflow to be cropped (a thumbnail, a photo background)
};

// The picture at `path`, upright (its EXIF orientation applied), read at the smallest size that
// still fits inside or covers `bounds` (pixels). The decoder scales while it reads (JPEG decodes
// at 1/2, 1/4, 1/8 directly), so a photo of a hundred megapixels costs what its thumbnail costs.
// A picture already within that size keeps its own: it is never enlarged. A null image when the
// file cannot be read, or when `bounds` has no area.
QImage scaledPicture(const QString &path, const QSize &bounds, PictureFit fit);

} // namespace vp
