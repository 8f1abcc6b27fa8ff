#include "ui/item_dialogs/slides/photo_thumbnails.h"

#include "services/unsplash_client.h"

#include <qcoro/qcorotask.h>

namespace vp {

namespace {

QCoro::Task<> download(std::shared_ptr<UnsplashClient> client, QString url,
                       std::shared_ptr<const bool> alive,
                       std::function<void(const QString &, const QImage &)> done)
{
    UnsplashPhoto photo;
    photo.url = url;
    QImage image;
    try {
        QCoro::Task<QByteArray> fetching = client->downloadBytes(std::move(photo));
        // Only the request holds the client from here: the dialog may drop it meanwhile.
        client.reset();
        const QByteArray bytes = co_await std::move(fetching);
        image = QImage::fromData(bytes);
    } catch (const std::exception &) {
        // A grey cell says enough.
    }
    if (*alive) done(url, image);
}

} // namespace

PhotoThumbnails::PhotoThumbnails(std::shared_ptr<UnsplashClient> client, int parallel,
                                 QObject *parent)
    : QObject(parent), m_client(std::move(client)), m_parallel(qMax(1, parallel))
{}

PhotoThumbnails::~PhotoThumbnails()
{
    *m_alive = false;
}

void PhotoThumbnails::request(const QString &url)
{
    if (url.isEmpty() || m_known.contains(url)) return;
    m_known.insert(url);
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
    ++m_fetches;
    download(m_client, std::move(url), m_alive, [this](const QString &done, const QImage &image) {
        --m_running;
        if (!image.isNull()) m_images.insert(done, image);
        emit ready(done);
        pump();
    });
}

} // namespace vp
