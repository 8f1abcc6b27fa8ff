#include "services/storage/portrait_picture.h"

#include "platform/worker_job.h"
#include "services/storage/scaled_picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace vp {

std::optional<QByteArray> PortraitPicture::shrunkJpeg(const QString &sourcePath)
{
    // The square gives the same size to a picture and to its quarter turn, so the size stored in
    // the file tells whether it fits before its orientation is applied.
    QImageReader reader(sourcePath);
    const QSize stored = reader.size();
    if (!stored.isValid() || (stored.width() <= kMaxSide && stored.height() <= kMaxSide))
        return std::nullopt;
    const QImage image = scaledPicture(reader, {kMaxSide, kMaxSide}, PictureFit::inside);
    if (image.isNull()) return std::nullopt;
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
