#include "services/storage/scaled_picture.h"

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

bool withinLimits(const QSize &declared)
{
    return declared.width() <= kMaxPictureSide && declared.height() <= kMaxPictureSide &&
           qint64(declared.width()) * declared.height() <= kMaxPicturePixels;
}

} // namespace

std::optional<QString> pictureSizeRefusal(const QString &path)
{
    const QSize declared = QImageReader(path).size();
    if (!declared.isValid() || withinLimits(declared)) return std::nullopt;
    return QStringLiteral("Image trop grande (%1 × %2 pixels) : un écran n'a besoin que d'une "
                          "image de 20 000 pixels de côté et 120 mégapixels au plus. Choisissez "
                          "une image plus petite.")
        .arg(declared.width())
        .arg(declared.height());
}

QImage scaledPicture(const QString &path, const QSize &bounds, PictureFit fit)
{
    QImageReader reader(path);
    return scaledPicture(reader, bounds, fit);
}

QImage scaledPicture(QImageReader &reader, const QSize &bounds, PictureFit fit)
{
    if (bounds.width() <= 0 || bounds.height() <= 0) return {};
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !withinLimits(stored)) return {};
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
