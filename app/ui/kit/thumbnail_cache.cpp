#include "ui/kit/thumbnail_cache.h"

#include "ui/kit/scaled_picture.h"

#include <QDateTime>
#include <QFileInfo>

namespace vp {

ThumbnailCache::ThumbnailCache(qsizetype maxBytes) : m_images(maxBytes / 1024)
{}

ThumbnailCache &ThumbnailCache::shared()
{
    static ThumbnailCache cache;
    return cache;
}

QImage ThumbnailCache::square(const QString &path, int side)
{
    const QFileInfo file(path);
    if (path.isEmpty() || side <= 0 || !file.isFile()) return {};
    // A file replaced under the same name gets a new modification time, hence a new entry.
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(side)
                            .arg(file.lastModified().toMSecsSinceEpoch())
                            .arg(file.absoluteFilePath());
    if (const QImage *cached = m_images.object(key)) return *cached;

    ++m_decodes;
    QImage image = decodeSquare(path, side);
    // Undecodable files are remembered too (as null images), so they are not read at every paint.
    const qsizetype cost = qMax<qsizetype>(1, image.sizeInBytes() / 1024);
    m_images.insert(key, new QImage(image), cost);
    return image;
}

QImage ThumbnailCache::decodeSquare(const QString &path, int side)
{
    // A 12-megapixel photo never sits in memory whole.
    const QImage image = scaledPicture(path, QSize(side, side), PictureFit::cover);
    if (image.isNull()) return {};

    // Small pictures are enlarged to cover; then the centre square is kept.
    const QImage covering =
        image.width() >= side && image.height() >= side
            ? image
            : image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect centre((covering.width() - side) / 2, (covering.height() - side) / 2, side, side);
    return covering.copy(centre).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ThumbnailCache::clear()
{
    m_images.clear();
}

} // namespace vp
