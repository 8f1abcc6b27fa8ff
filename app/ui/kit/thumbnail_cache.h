#pragma once

#include <QCache>
#include <QImage>
#include <QString>

namespace vp {

// Square crops of picture files at the size they are drawn. A programme of hundreds of photos
// opens fast because each file is decoded once, already scaled down by the decoder, and again
// only when the file changes on disk or is drawn at another size.
class ThumbnailCache
{
  public:
    explicit ThumbnailCache(qsizetype maxBytes = 64 * 1024 * 1024);

    // The one cache that the thumbnails of the program share.
    static ThumbnailCache &shared();

    // The picture at `path` cropped to fill a `side` × `side` square (device pixels); a null
    // image when the file is missing or cannot be decoded.
    QImage square(const QString &path, int side);

    // Decodes the same crop without the cache.
    static QImage decodeSquare(const QString &path, int side);

    void clear();
    // Files decoded since the cache was made, for tests and benchmarks.
    int decodeCount() const { return m_decodes; }

  private:
    QCache<QString, QImage> m_images; // cost: kilobytes
    int m_decodes = 0;
};

} // namespace vp
