#pragma once

// A camera for tests: the test hands it the pictures it "sees", and it records whether it is open.
//
//     QPointer<FakeCameraFrames> camera;
//     services.makeCamera = [&] { auto c = std::make_unique<FakeCameraFrames>(); camera = c.get();
//                                 return c; };
//     camera->show(qrCodeImage(R"({"id":"p1",...})"));

#include "platform/camera_frames.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <string>

namespace vp::test {

class FakeCameraFrames final : public CameraFrames
{
    Q_OBJECT

  public:
    // `present` false: a computer without camera.
    explicit FakeCameraFrames(bool present = true) : m_present(present) {}

    bool start() override
    {
        m_running = m_present;
        return m_present;
    }
    void stop() override { m_running = false; }
    bool torchSupported() const override { return true; }
    void setTorch(bool on) override { m_torch = on; }
    bool torch() const override { return m_torch; }

    bool running() const { return m_running; }

    // The camera sees `frame` (only while it is open, like a real one).
    void show(const QImage &frame)
    {
        if (m_running) emit frameReady(frame);
    }
    void breakDown() { emit failed(); }

  private:
    bool m_present;
    bool m_running = false;
    bool m_torch = false;
};

// A QR code holding `text` (UTF-8), drawn `side` pixels wide in the middle of a grey picture of
// `frameSize`, as a camera would see a screen held up to it.
inline QImage qrCodeImage(const QString &text, int side = 300, QSize frameSize = {1280, 720})
{
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setEncoding(ZXing::CharacterSet::UTF8)
                                        .setMargin(2)
                                        .encode(text.toStdString(), side, side);
    QImage code(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x)
            code.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    QImage frame(frameSize, QImage::Format_RGB32);
    frame.fill(QColor(120, 130, 125));
    QPainter painter(&frame);
    painter.drawImage((frameSize.width() - code.width()) / 2,
                      (frameSize.height() - code.height()) / 2, code);
    return frame;
}

} // namespace vp::test
