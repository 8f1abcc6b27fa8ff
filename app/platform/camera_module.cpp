// The camera module: Qt Multimedia, and the sound and video libraries it brings, are loaded with
// it when a QR code is first scanned.
#include "platform/camera_module.h"

#include <QCamera>
#include <QElapsedTimer>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace {

// One opened camera: the capture session joins the camera to the sink, and sinceFrame and
// frameGapMs space out the frames handed on. It lives from open until close deletes it.
struct Camera
{
    QCamera camera;
    QVideoSink sink;
    QMediaCaptureSession session;
    QElapsedTimer sinceFrame;
    int frameGapMs = 0;

    explicit Camera(const QCameraDevice &device) : camera(device) {}
};

void close(void *opened)
{
    auto *camera = static_cast<Camera *>(opened);
    if (!camera) return;
    // Both objects are disconnected before stopping and deleting, so that neither callback can run
    // from here on, as the table promises.
    QObject::disconnect(&camera->sink, nullptr, nullptr, nullptr);
    QObject::disconnect(&camera->camera, nullptr, nullptr, nullptr);
    camera->camera.stop();
    delete camera;
}

void *open(int maxFramesPerSecond, std::function<void(const QImage &)> frame,
           std::function<void()> failed)
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) return nullptr;
    auto *camera = new Camera(device);
    // For example, 15 frames a second gives 1000 / 15 = 66 ms between frames; the max keeps a zero
    // or negative rate from dividing by zero.
    camera->frameGapMs = 1000 / std::max(1, maxFramesPerSecond);
    camera->session.setCamera(&camera->camera);
    camera->session.setVideoSink(&camera->sink);
    // Converting every picture of a fast camera would only cost time: they are for the eye and
    // the QR reader.
    QObject::connect(&camera->sink, &QVideoSink::videoFrameChanged, &camera->sink,
                     [camera, frame = std::move(frame)](const QVideoFrame &video) {
                         // The timer is invalid until a first frame has been delivered, so the
                         // very first frame always passes.
                         if (camera->sinceFrame.isValid() &&
                             camera->sinceFrame.elapsed() < camera->frameGapMs)
                             return;
                         const QImage image = video.toImage();
                         if (image.isNull()) return;
                         // The timer restarts only once a frame has converted, so a frame that
                         // fails conversion does not hold back the next one.
                         camera->sinceFrame.start();
                         frame(image);
                     });
    QObject::connect(&camera->camera, &QCamera::errorOccurred, &camera->camera,
                     [failed = std::move(failed)](QCamera::Error error) {
                         if (error != QCamera::NoError) failed();
                     });
    camera->camera.start();
    // An error already present right after start is reported by a null result rather than through
    // `failed`.
    if (camera->camera.error() != QCamera::NoError) {
        close(camera);
        return nullptr;
    }
    return camera;
}

bool torchSupported(const void *opened)
{
    const auto *camera = static_cast<const Camera *>(opened);
    return camera && camera->camera.isTorchModeSupported(QCamera::TorchOn);
}

void setTorch(void *opened, bool on)
{
    auto *camera = static_cast<Camera *>(opened);
    // Setting the torch mode is skipped when it is not supported, so the call is a no-op on such
    // cameras.
    if (torchSupported(camera))
        camera->camera.setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
}

bool torch(const void *opened)
{
    const auto *camera = static_cast<const Camera *>(opened);
    return camera && camera->camera.torchMode() == QCamera::TorchOn;
}

// Aggregate initialisation: the order must match the members of CameraModuleTable.
const vp::CameraModuleTable table{&open, &close, &torchSupported, &setTorch, &torch};

} // namespace

// The unmangled entry point whose name is VP_CAMERA_MODULE_ENTRY. It returns the address of the
// static table, which stays valid while the module is loaded.
extern "C" Q_DECL_EXPORT const void *vpCameraModule()
{
    return &table;
}
