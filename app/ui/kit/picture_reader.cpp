#include "ui/kit/picture_reader.h"

#include "platform/worker_job.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <filesystem>
#include <system_error>

namespace vp {

namespace {

// Pictures up to this many pixels decode in a few milliseconds: read at once, not queued.
constexpr qint64 kQuickPixels = 512 * 512;

QImage centreSquare(const QImage &image, int side)
{
    // Small pictures are enlarged to cover; then the centre square is kept.
    const QImage covering =
        image.width() >= side && image.height() >= side
            ? image
            : image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect centre((covering.width() - side) / 2, (covering.height() - side) / 2, side, side);
    return covering.copy(centre).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage shaped(QImageReader &reader, const QSize &bounds, PictureShape shape)
{
    if (shape == PictureShape::inside) return scaledPicture(reader, bounds, PictureFit::inside);
    // A 12-megapixel photo never sits in memory whole.
    const QImage image = scaledPicture(reader, bounds, PictureFit::cover);
    if (shape == PictureShape::cover || image.isNull()) return image;
    return centreSquare(image, bounds.width());
}

// When the file was last changed, as a count that only has to differ when it did: read without
// the local time conversions of QFileInfo::lastModified, which cost more than the rest of a look-up
// in the cache and come at every thumbnail's first paint.
qint64 modificationStamp(const QFileInfo &file)
{
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(file.filesystemFilePath(), error);
    return error ? 0 : qint64(changed.time_since_epoch().count());
}

// A file replaced under the same name gets a new modification time, hence a new entry.
QString cacheKey(const QFileInfo &file, const QSize &bounds, PictureShape shape)
{
    return QStringLiteral("%1|%2x%3|%4|%5")
        .arg(int(shape))
        .arg(bounds.width())
        .arg(bounds.height())
        .arg(modificationStamp(file))
        .arg(file.absoluteFilePath());
}

// A picture asked for, before its file is looked at.
QString requestOf(const QString &path, const QSize &bounds, PictureShape shape)
{
    return QStringLiteral("%1|%2x%3|%4")
        .arg(int(shape))
        .arg(bounds.width())
        .arg(bounds.height())
        .arg(path);
}

// What decoding the file costs, told by its first bytes: a file no decoder recognises costs
// nothing to refuse, so it is never queued.
enum class Cost { unreadable, quick, slow };

Cost costOf(const QString &path)
{
    QImageReader reader(path);
    if (!reader.canRead()) return Cost::unreadable;
    const QSize declared = reader.size();
    return declared.isValid() && qint64(declared.width()) * declared.height() <= kQuickPixels
               ? Cost::quick
               : Cost::slow;
}

} // namespace

PictureReader::PictureReader(qsizetype maxBytes, Decoding decoding)
    : m_images(maxBytes / 1024), m_decoding(decoding)
{
    // Two decodes at a time keep a long list filling in while the rest of the computer is served.
    m_pool.setMaxThreadCount(2);
}

PictureReader::~PictureReader()
{
    waitForWorker();
}

PictureReader &PictureReader::shared()
{
    static PictureReader reader(64 * 1024 * 1024, Decoding::worker);
    return reader;
}

void PictureReader::waitForWorker()
{
    m_pool.waitForDone();
}

std::optional<QImage> PictureReader::picture(const QString &path, const QSize &bounds,
                                             PictureShape shape)
{
    const QString request = requestOf(path, bounds, shape);
    if (m_prefetching.contains(request)) return std::nullopt;
    const QFileInfo file(path);
    if (path.isEmpty() || bounds.isEmpty() || !file.isFile()) return QImage();
    const QString key = cacheKey(file, bounds, shape);
    remember(request, key);
    if (const QImage *cached = m_images.object(key)) return *cached;
    if (m_pending.contains(key)) return std::nullopt;

    ++m_decodes;
    const Cost cost = m_decoding == Decoding::here ? Cost::quick : costOf(path);
    if (cost != Cost::slow) {
        const QImage image = cost == Cost::quick ? decode(path, bounds, shape) : QImage();
        keep(key, image);
        return image;
    }
    m_pending.insert(key);
    decodeForCache(key, path, bounds, shape);
    return std::nullopt;
}

QCoro::Task<> PictureReader::decodeForCache(QString key, QString path, QSize bounds,
                                            PictureShape shape)
{
    const QPointer<PictureReader> self(this);
    const quint64 generation = m_generation;
    WorkerJob<QImage> decoding = onWorker(
        m_pool,
        [](const QString &path, const QSize &bounds, PictureShape shape) {
            return decode(path, bounds, shape);
        },
        path, bounds, shape);
    const QImage image = co_await decoding;
    if (!self) co_return;
    m_pending.remove(key);
    if (generation != m_generation) co_return;
    keep(key, image);
    emit ready(path);
}

void PictureReader::prefetch(const QString &path, const QSize &bounds, PictureShape shape)
{
    if (m_decoding == Decoding::here || path.isEmpty() || bounds.isEmpty()) return;
    const QString request = requestOf(path, bounds, shape);
    if (m_prefetching.contains(request)) return;
    // Already there, or on its way, as it was when last looked at: nothing to do.
    if (const auto known = m_keyOf.constFind(request);
        known != m_keyOf.cend() && (m_images.contains(*known) || m_pending.contains(*known)))
        return;
    m_prefetching.insert(request);
    prefetchOnWorker(request, path, bounds, shape);
}

QCoro::Task<> PictureReader::prefetchOnWorker(QString request, QString path, QSize bounds,
                                              PictureShape shape)
{
    const QPointer<PictureReader> self(this);
    const quint64 generation = m_generation;
    // A missing file has no key, and nothing to keep.
    using Found = std::pair<QString, QImage>;
    WorkerJob<Found> reading = onWorker(
        m_pool,
        [](const QString &path, const QSize &bounds, PictureShape shape) {
            const QFileInfo file(path);
            if (!file.isFile()) return Found();
            return Found(cacheKey(file, bounds, shape), decode(path, bounds, shape));
        },
        path, bounds, shape);
    const Found found = co_await reading;
    const QString &key = found.first;
    if (!self) co_return;
    m_prefetching.remove(request);
    if (generation != m_generation) co_return;
    if (!key.isEmpty()) {
        ++m_decodes;
        remember(request, key);
        keep(key, found.second);
    }
    emit ready(path);
}

void PictureReader::remember(const QString &request, const QString &key)
{
    // Requests come from the pictures of the lists on screen: a few hundred at most.
    if (m_keyOf.size() >= 4096) m_keyOf.clear();
    m_keyOf.insert(request, key);
}

void PictureReader::keep(const QString &key, const QImage &image)
{
    // Unreadable files are remembered too (as null images), so they are not read at every paint.
    const qsizetype kilobytes = qMax<qsizetype>(1, image.sizeInBytes() / 1024);
    m_images.insert(key, new QImage(image), kilobytes);
}

QImage PictureReader::square(const QString &path, int side)
{
    return picture(path, QSize(side, side), PictureShape::square).value_or(QImage());
}

QImage PictureReader::decode(const QString &path, const QSize &bounds, PictureShape shape)
{
    QImageReader reader(path);
    return shaped(reader, bounds, shape);
}

QImage PictureReader::decode(const QByteArray &bytes, const QSize &bounds, PictureShape shape)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return shaped(reader, bounds, shape);
}

void PictureReader::decodeLater(QByteArray bytes, const QSize &bounds, PictureShape shape,
                                QObject *context, std::function<void(const QImage &)> done)
{
    decodeBytes(std::move(bytes), bounds, shape, context, std::move(done));
}

QCoro::Task<> PictureReader::decodeBytes(QByteArray bytes, QSize bounds, PictureShape shape,
                                         QPointer<QObject> context,
                                         std::function<void(const QImage &)> done)
{
    const QPointer<PictureReader> self(this);
    WorkerJob<QImage> decoding = onWorker(
        m_pool,
        [](const QByteArray &bytes, const QSize &bounds, PictureShape shape) {
            return decode(bytes, bounds, shape);
        },
        std::move(bytes), bounds, shape);
    const QImage image = co_await decoding;
    if (self && context) done(image);
}

void PictureReader::clear()
{
    // What the worker brings for a request made before is not kept.
    ++m_generation;
    m_images.clear();
    m_keyOf.clear();
}

} // namespace vp
