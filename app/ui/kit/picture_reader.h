#pragma once

#include "services/storage/scaled_picture.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace vp {

// How a picture is made ready for the place it is drawn in.
enum class PictureShape {
    inside, // whole, within the bounds
    cover,  // filling the bounds, the overflow left for the painter to crop
    square, // cropped to the centre square of side bounds.width(), enlarged when smaller
};

// The one reader of the pictures the program shows: each file decoded once per size it is drawn
// at, by the decoder's own scaling, and kept in a small cache (a file replaced on disk is read
// again). A reader that decodes on its worker thread gives nothing at first and signals `ready`
// when the picture is there; the painters draw their placeholder meanwhile. Pictures small enough
// to decode within a frame are read at once, so a logo or a portrait never blinks.
class PictureReader : public QObject
{
    Q_OBJECT

  public:
    enum class Decoding {
        here,   // on the caller's thread, before returning
        worker, // on the reader's own thread
    };

    explicit PictureReader(qsizetype maxBytes = 64 * 1024 * 1024,
                           Decoding decoding = Decoding::here);
    ~PictureReader() override;

    // The reader that the screens and dialogs share; it decodes on its worker.
    static PictureReader &shared();

    // The picture of `path` shaped for `bounds` (device pixels): none while it is being decoded,
    // a null image when the file is missing, unreadable or refused for its size.
    std::optional<QImage> picture(const QString &path, const QSize &bounds, PictureShape shape);
    // The square crop of side `side`, null while it is being decoded.
    QImage square(const QString &path, int side);
    // Looks the file up and decodes it on the worker, for a list that is about to draw many
    // pictures: picture() gives none for it meanwhile, without reading anything, and `ready`
    // tells when it is there, however small the picture is.
    void prefetch(const QString &path, const QSize &bounds, PictureShape shape);

    // Decodes without the cache, on the caller's thread.
    static QImage decode(const QString &path, const QSize &bounds, PictureShape shape);
    static QImage decode(const QByteArray &bytes, const QSize &bounds, PictureShape shape);
    // Decodes `bytes` on the worker and hands the picture (null when unreadable or refused for
    // its size) to `done` on this reader's thread, unless `context` has gone by then.
    void decodeLater(QByteArray bytes, const QSize &bounds, PictureShape shape, QObject *context,
                     std::function<void(const QImage &)> done);

    void clear();
    // Decodes started since the reader was made, for tests and benchmarks.
    int decodeCount() const { return m_decodes; }
    // Blocks until the worker has nothing left (benchmarks, and quitting).
    void waitForWorker();

  signals:
    // A picture of `path` decoded on the worker is in the cache.
    void ready(const QString &path);

  private:
    // The decodings on the worker, each coming back here unless the reader has gone.
    QCoro::Task<> decodeForCache(QString key, QString path, QSize bounds, PictureShape shape);
    QCoro::Task<> prefetchOnWorker(QString request, QString path, QSize bounds, PictureShape shape);
    QCoro::Task<> decodeBytes(QByteArray bytes, QSize bounds, PictureShape shape,
                              QPointer<QObject> context, std::function<void(const QImage &)> done);
    void keep(const QString &key, const QImage &image);
    void remember(const QString &request, const QString &key);

    QCache<QString, QImage> m_images; // cost: kilobytes
    QSet<QString> m_pending;
    // Asked for with prefetch, by path, bounds and shape: the file not yet looked at.
    QSet<QString> m_prefetching;
    // The cache key each request had when its file was last looked at.
    QHash<QString, QString> m_keyOf;
    // Moves on at each clear().
    quint64 m_generation = 0;
    int m_decodes = 0;
    Decoding m_decoding;
    QThreadPool m_pool;
};

} // namespace vp
