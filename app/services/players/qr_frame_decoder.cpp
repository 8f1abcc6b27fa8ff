/*
 * Throttles QR decoding and moves it off the window's thread: offer accepts a frame only when no
 * decoding runs and the interval has passed, and decode shrinks and reads the frame on a worker,
 * then emits what it found.
 */
#include "services/players/qr_frame_decoder.h"

#include "platform/worker_job.h"
#include "services/players/qr_pairing.h"

#include <QPointer>

namespace vp {

QrFrameDecoder::QrFrameDecoder(Options options, QObject *parent)
    : QObject(parent), m_options(options)
{}

bool QrFrameDecoder::offer(const QImage &frame)
{
    if (m_busy || frame.isNull()) return false;
    // m_sinceStart is invalid before the first offer, so the first frame passes at once. With a
    // 250 ms interval, a frame 100 ms after a start is refused.
    if (m_sinceStart.isValid() &&
        m_sinceStart.elapsed() < std::chrono::milliseconds(m_options.interval).count()) {
        return false;
    }
    m_busy = true;
    m_sinceStart.start();
    decode(frame);
    return true;
}

QCoro::Task<> QrFrameDecoder::decode(QImage frame)
{
    QPointer<QrFrameDecoder> self(this);
    WorkerJob<QStringList> decoding =
        onWorker([](const QImage &image,
                    int maxSide) { return decodeQrCodes(frameForDecoding(image, maxSide)); },
                 std::move(frame), m_options.maxSide);
    const QStringList texts = co_await decoding;
    // The decoder may have been destroyed during the await; it is not touched then.
    if (!self) co_return;
    m_busy = false;
    if (!texts.isEmpty()) emit decoded(texts);
}

} // namespace vp
