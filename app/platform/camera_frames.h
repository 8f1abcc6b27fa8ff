#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

namespace vp {

// The computer's camera as a flow of pictures, for reading QR codes.
class CameraFrames : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    // Opens the camera; false when the computer has none (or none that can be used).
    virtual bool start() = 0;
    // Closes it; no frame comes afterwards.
    virtual void stop() = 0;
    virtual bool torchSupported() const = 0;
    virtual void setTorch(bool on) = 0;
    virtual bool torch() const = 0;

  signals:
    void frameReady(const QImage &frame);
    // The camera stopped working (unplugged, taken by another program); no frame will come.
    void failed();
};

// The default camera through Qt Multimedia. Frames are handed on at most `maxFramesPerSecond`
// times a second: they are for the eye and the QR reader, and converting every one of a fast
// camera's pictures would only cost time.
class QtCameraFrames final : public CameraFrames
{
    Q_OBJECT

  public:
    static constexpr int maxFramesPerSecond = 15;

    explicit QtCameraFrames(QObject *parent = nullptr);
    ~QtCameraFrames() override;

    bool start() override;
    void stop() override;
    bool torchSupported() const override;
    void setTorch(bool on) override;
    bool torch() const override;

  private:
    void onFrame(const QVideoFrame &frame);

    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QVideoSink> m_sink;
    QElapsedTimer m_sinceFrame;
};

} // namespace vp
