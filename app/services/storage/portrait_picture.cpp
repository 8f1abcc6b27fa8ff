#include "services/storage/portrait_picture.h"

#include "platform/worker_job.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace vp {

namespace {

// `size` fitted inside the square, never below a pixel. The square gives the same size to a
// picture and to its quarter turn, so the size stored in a file serves before its orientation is
// applied as well as after.
QSize fitted(const QSize &size)
{
    return size.scaled(PortraitPicture::kMaxSide, PortraitPicture::kMaxSide, Qt::KeepAspectRatio)
        .expandedTo(QSize(1, 1));
}

bool fits(const QSize &size)
{
    return size.width() <= PortraitPicture::kMaxSide && size.height() <= PortraitPicture::kMaxSide;
}

} // namespace

std::optional<QByteArray> PortraitPicture::shrunkJpeg(const QString &sourcePath)
{
    QImageReader reader(sourcePath);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid() || fits(stored)) return std::nullopt;
    reader.setScaledSize(fitted(stored));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // A decoder that cannot scale while it reads gives the picture whole.
    if (!fits(image.size()))
        image = image.scaled(fitted(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) ||
        !image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", kQuality))
        return std::nullopt;
    return jpeg;
}

QCoro::Task<std::optional<QString>>
PortraitPicture::storeShrunk(const MediaStore &media, QString sourcePath, QString baseName)
{
    WorkerJob<std::optional<QByteArray>> shrinking =
        onWorker([](const QString &path) { return shrunkJpeg(path); }, std::move(sourcePath));
    std::optional<QByteArray> jpeg = co_await shrinking;
    if (!jpeg) co_return std::nullopt;
    QCoro::Task<QString> writing = media.persistBytes(std::move(*jpeg), std::move(baseName));
    co_return co_await std::move(writing);
}

} // namespace vp
