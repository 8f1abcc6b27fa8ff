#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace vp {

class UnsplashClient;

// The thumbnails of one photo dialog, fetched through the photo client's download (https only,
// size cap, time limit, picture check), a few at a time. Each link is fetched once and its
// picture kept for the dialog's life; a link that failed stays without a picture and is not
// asked again. Everything goes with the object: an answer arriving later is dropped.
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
    QImage image(const QString &url) const { return m_images.value(url); }

    // Links fetched or being fetched so far, each once.
    int fetchCount() const { return m_fetches; }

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
    int m_fetches = 0;
    QStringList m_queue;
    QSet<QString> m_known;
    QHash<QString, QImage> m_images;
};

} // namespace vp
