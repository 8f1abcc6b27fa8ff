#include "services/players/qr_frame_decoder.h"

#include "services/players/qr_pairing.h"

#include <QtConcurrent/QtConcurrentRun>

namespace vp {

QrFrameDecoder::QrFrameDecoder(Options options, QObject *parent)
    : QObject(parent), m_options(options)
{
    connect(&m_watcher, &QFutureWatcher<QStringList>::finished, this, [this] {
        m_busy = false;
        const QStringList texts = m_watcher.future().isValid() ? m_watcher.result() : QStringList();
        if (!texts.isEmpty()) emit decoded(texts);
    });
}

bool QrFrameDecoder::offer(const QImage &frame)
{
    if (m_busy || frame.isNull()) return false;
    if (m_sinceStart.isValid() &&
        m_sinceStart.elapsed() < std::chrono::milliseconds(m_options.interval).count()) {
        return false;
    }
    m_busy = true;
    m_sinceStart.start();
    const int maxSide = m_options.maxSide;
    m_watcher.setFuture(QtConcurrent::run(
        [frame, maxSide] { return decodeQrCodes(frameForDecoding(frame, maxSide)); }));
    return true;
}

} // namespace vp
