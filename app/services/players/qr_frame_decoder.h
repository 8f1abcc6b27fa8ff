#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace vp {

// Looks for QR codes in a camera's frames without holding up the window: a few frames a second
// are taken, each made smaller and decoded on a worker thread, and the frames that come while
// one is being decoded are dropped, so the work never piles up however fast the camera goes.
class QrFrameDecoder : public QObject
{
    Q_OBJECT

  public:
    struct Options
    {
        // Shortest time between the starts of two decodings.
        std::chrono::milliseconds interval{250};
        // Frames are shrunk to this longer side first; a code held up to the camera stays
        // readable well below full resolution.
        int maxSide = 800;
    };

    explicit QrFrameDecoder(QObject *parent = nullptr) : QrFrameDecoder(Options{}, parent) {}
    explicit QrFrameDecoder(Options options, QObject *parent = nullptr);

    // Decodes `frame` unless a decoding is running or the last one started less than
    // `interval` ago; returns whether it was taken.
    bool offer(const QImage &frame);
    bool busy() const { return m_busy; }

  signals:
    // The texts of the codes found in one frame; only sent when there is at least one.
    void decoded(const QStringList &texts);

  private:
    // A decoding still running when the decoder goes finishes on its own, unheard.
    QCoro::Task<> decode(QImage frame);

    Options m_options;
    QElapsedTimer m_sinceStart;
    bool m_busy = false;
};

} // namespace vp
