#pragma once

#include "models/players/qr_device_result.h"
#include "services/players/qr_frame_decoder.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QToolButton;

namespace vp {

class CameraFrames;

// The camera picture with a square to aim the player's pairing QR code at. The first valid code
// closes the screen with what it describes; an invalid one says so and scanning goes on.
class QrScanScreen : public QWidget
{
    Q_OBJECT

  public:
    // `camera` is opened now and released with the screen.
    QrScanScreen(std::unique_ptr<CameraFrames> camera, QrFrameDecoder::Options decoding = {},
                 QWidget *parent = nullptr);
    ~QrScanScreen() override;

    std::optional<QrDeviceResult> result() const { return m_result; }
    QString errorText() const;

  signals:
    // Sent once, with the first valid code, just before the screen closes.
    void scanned(const vp::QrDeviceResult &result);

  private:
    class CameraView;

    void onDetect(const QStringList &texts);
    void showCameraProblem(const QString &text);
    void leave();

    std::unique_ptr<CameraFrames> m_camera;
    QrFrameDecoder *m_decoder = nullptr;
    CameraView *m_view = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_problem = nullptr;
    QToolButton *m_torch = nullptr;
    bool m_handled = false;
    std::optional<QrDeviceResult> m_result;
};

} // namespace vp
