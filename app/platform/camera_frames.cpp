#include "platform/camera_frames.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace vp {

QtCameraFrames::QtCameraFrames(QObject *parent) : CameraFrames(parent)
{}

QtCameraFrames::~QtCameraFrames()
{
    stop();
}

bool QtCameraFrames::start()
{
    if (m_camera) return true;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) return false;

    m_camera = std::make_unique<QCamera>(device);
    m_sink = std::make_unique<QVideoSink>();
    m_session = std::make_unique<QMediaCaptureSession>();
    m_session->setCamera(m_camera.get());
    m_session->setVideoSink(m_sink.get());
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &QtCameraFrames::onFrame);
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error) {
        if (error != QCamera::NoError) emit failed();
    });
    m_camera->start();
    if (m_camera->error() != QCamera::NoError) {
        stop();
        return false;
    }
    return true;
}

void QtCameraFrames::stop()
{
    if (!m_camera) return;
    disconnect(m_sink.get(), nullptr, this, nullptr);
    disconnect(m_camera.get(), nullptr, this, nullptr);
    m_camera->stop();
    m_session.reset();
    m_sink.reset();
    m_camera.reset();
}

bool QtCameraFrames::torchSupported() const
{
    return m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn);
}

void QtCameraFrames::setTorch(bool on)
{
    if (torchSupported()) m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
}

bool QtCameraFrames::torch() const
{
    return m_camera && m_camera->torchMode() == QCamera::TorchOn;
}

void QtCameraFrames::onFrame(const QVideoFrame &frame)
{
    if (m_sinceFrame.isValid() && m_sinceFrame.elapsed() < 1000 / maxFramesPerSecond) return;
    const QImage image = frame.toImage();
    if (image.isNull()) return;
    m_sinceFrame.start();
    emit frameReady(image);
}

} // namespace vp
