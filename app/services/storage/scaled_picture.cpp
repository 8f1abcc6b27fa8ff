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

// One bit a pixel: the PNG decoder's own scaling gives a black and white pattern for these.
bool oneBit(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
}

// A picture of a palette, made a picture of colours: a palette is never scaled as it is, Qt's
// smooth scaling giving back one of its colours (white, for a green coat of arms on white)
// where it should mix them. `wanted` is the size it is to be shown at: a large picture is first
// reduced, pixels kept as they are, to twice that, so that it never sits in memory whole at four
// bytes a pixel.
QImage inColours(QImage image, const QSize &wanted)
{
    if (!oneBit(image.format()) && image.format() != QImage::Format_Indexed8) return image;
    const QSize twice = wanted * 2;
    if (image.width() > twice.width() && image.height() > twice.height())
        image = image.scaled(twice, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                         : QImage::Format_RGB32);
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
        if (wanted != upright && !oneBit(reader.imageFormat()))
            reader.setScaledSize(turned ? wanted.transposed() : wanted);
    }
    QImage image = reader.read();
    if (image.isNull()) return {};
    // A format that cannot tell its size before decoding, or a picture of one bit a pixel, is
    // scaled once read.
    const QSize wanted = reducedSize(image.size(), bounds, fit);
    image = inColours(std::move(image), wanted);
    if (wanted != image.size())
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace vp
