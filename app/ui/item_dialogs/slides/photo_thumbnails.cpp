/*
 * Fetches thumbnail links through a shared photo client, with at most m_parallel downloads at
 * once, then decodes each answer at cell size into a cost-bounded cache. request queues new links,
 * and pump starts downloads while slots are free. Each finished download frees its slot, starts
 * the next one and hands its bytes to the decoder. The decoder's result goes to the cache or to
 * the failed set before ready is emitted. A shared alive flag, cleared in the destructor, keeps
 * late downloads from calling back.
 */
#include "ui/item_dialogs/slides/photo_thumbnails.h"

#include "services/http/unsplash_client.h"

#include "ui/kit/picture_reader.h"

#include <qcoro/qcorotask.h>

namespace vp {

namespace {

QCoro::Task<> download(std::shared_ptr<UnsplashClient> client, QString url,
                       std::shared_ptr<const bool> alive,
                       std::function<void(const QString &, const QByteArray &)> done)
{
    UnsplashPhoto photo;
    photo.url = url;
    QByteArray bytes;
    try {
        QCoro::Task<QByteArray> fetching = client->downloadBytes(std::move(photo));
        // Only the request holds the client from here: the dialog may drop it meanwhile.
        client.reset();
        bytes = co_await std::move(fetching);
    } catch (const std::exception &) {
        // A grey cell says enough.
    }
    // This is also reached after an exception, with empty bytes, so the link still goes through
    // the decoder and is settled there.
    if (*alive) done(url, bytes);
}

} // namespace

PhotoThumbnails::PhotoThumbnails(std::shared_ptr<UnsplashClient> client, int parallel,
                                 QObject *parent)
    : QObject(parent), m_client(std::move(client)), m_parallel(qMax(1, parallel)),
      m_images(16 * 1024)
{}

PhotoThumbnails::~PhotoThumbnails()
{
    *m_alive = false;
}

void PhotoThumbnails::request(const QString &url)
{
    if (url.isEmpty() || m_busy.contains(url) || m_failed.contains(url) || m_images.contains(url))
        return;
    m_busy.insert(url);
    m_queue.append(url);
    pump();
}

void PhotoThumbnails::pump()
{
    while (m_running < m_parallel && !m_queue.isEmpty())
        fetch(m_queue.takeFirst());
}

void PhotoThumbnails::fetch(QString url)
{
    ++m_running;
    download(m_client, std::move(url), m_alive,
             [this](const QString &done, const QByteArray &bytes) {
                 // The slot is freed before decoding, so the next download starts while this one
                 // decodes. The link stays in the busy set until decoding ends, so it cannot be
                 // queued twice in the meantime.
                 --m_running;
                 pump();
                 // Decoded at the cell's size: a photo of thousands of pixels is never whole.
                 PictureReader::shared().decodeLater(
                     bytes, QSize(kSide, kSide), PictureShape::cover, this,
                     [this, done](const QImage &image) {
                         m_busy.remove(done);
                         if (image.isNull()) {
                             m_failed.insert(done);
                         } else {
                             // Example: a 320 by 320 picture at four bytes a pixel is 409,600
                             // bytes, a cost of 400, so about forty such pictures fit.
                             const qsizetype cost = qMax<qsizetype>(1, image.sizeInBytes() / 1024);
                             m_images.insert(done, new QImage(image), cost);
                         }
                         emit ready(done);
                     });
             });
}

QImage PhotoThumbnails::image(const QString &url) const
{
    const QImage *image = m_images.object(url);
    return image ? *image : QImage();
}

} // namespace vp
