#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace vp {

class UnsplashClient;

// The thumbnails of one photo dialog, fetched through the photo client's download (https only,
// public addresses, size cap, time limit, picture check), a few at a time, and decoded off the
// UI thread at the size of a cell. Each link is fetched once and only its small picture kept, in
// a bounded cache (a picture dropped from it is fetched again when asked); a link that failed
// stays without a picture and is not asked again. Everything goes with the object: an answer
// arriving later is dropped.
class PhotoThumbnails : public QObject
{
    Q_OBJECT

  public:
    PhotoThumbnails(std::shared_ptr<UnsplashClient> client, int parallel = 3,
                    QObject *parent = nullptr);
    ~PhotoThumbnails() override;

    // Queues `url` unless it is known already.
    void request(const QString &url);
    // The picture of `url`; a null image while it is loading, after a failure, or never asked.
    QImage image(const QString &url) const;

    // The bounds a thumbnail is decoded to cover: a cell of the grid on a high-density screen.
    static constexpr int kSide = 320;

  signals:
    // The picture of `url` arrived (or failed: image() stays null).
    void ready(const QString &url);

  private:
    void pump();
    void fetch(QString url);

    std::shared_ptr<UnsplashClient> m_client;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_parallel;
    int m_running = 0;
    QStringList m_queue;
    QSet<QString> m_busy;
    QSet<QString> m_failed;
    QCache<QString, QImage> m_images; // cost: kilobytes
};

} // namespace vp
