#pragma once

#include <QImage>
#include <QObject>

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

// The default camera through Qt Multimedia, in the camera module loaded when it is first started.
// Frames are handed on at most `maxFramesPerSecond` times a second: they are for the eye and the
// QR reader, and converting every one of a fast camera's pictures would only cost time.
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
    void *m_camera = nullptr;
};

} // namespace vp
