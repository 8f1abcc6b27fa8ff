#include "ui/kit/scaled_picture.h"

#include <QImageIOHandler>
#include <QImageReader>

namespace vp {

namespace {

// The size `picture` takes in `bounds`, or `picture` itself when that would enlarge it.
QSize reducedSize(const QSize &picture, const QSize &bounds, PictureFit fit)
{
    const QSize scaled = picture.scaled(
        bounds, fit == PictureFit::inside ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    if (scaled.width() >= picture.width() || scaled.height() >= picture.height()) return picture;
    return scaled.expandedTo(QSize(1, 1));
}

} // namespace

QImage scaledPicture(const QString &path, const QSize &bounds, PictureFit fit)
{
    if (bounds.width() <= 0 || bounds.height() <= 0) return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // The decoder's size is the one stored in the file, before the quarter turns of its
        // orientation are applied: the bounds are compared with the picture as shown.
        const bool turned =
            reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize upright = turned ? stored.transposed() : stored;
        const QSize wanted = reducedSize(upright, bounds, fit);
        if (wanted != upright) reader.setScaledSize(turned ? wanted.transposed() : wanted);
    }
    QImage image = reader.read();
    if (image.isNull()) return {};
    // A format that cannot tell its size before decoding is scaled once read.
    const QSize wanted = reducedSize(image.size(), bounds, fit);
    if (wanted != image.size())
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace vp
