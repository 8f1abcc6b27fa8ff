/*
 * QtCameraFrames drives the camera through the function table of the camera module, looked up by
 * its entry name at each use. It holds the opened camera only as an opaque handle, and turns the
 * frame and failure callbacks into its own signals.
 */
#include "platform/camera_frames.h"

#include "platform/camera_module.h"
#include "platform/module_library.h"

namespace vp {

namespace {

const CameraModuleTable *cameraModule()
{
    return moduleTableOf<CameraModuleTable>(QStringLiteral("camera"), VP_CAMERA_MODULE_ENTRY);
}

} // namespace

QtCameraFrames::QtCameraFrames(QObject *parent) : CameraFrames(parent)
{}

QtCameraFrames::~QtCameraFrames()
{
    // Closing here keeps the callbacks, which capture `this`, from running after the object is
    // gone: the module calls neither once close has returned.
    stop();
}

bool QtCameraFrames::start()
{
    // A second start keeps the camera already open.
    if (m_camera) return true;
    const CameraModuleTable *module = cameraModule();
    if (!module) return false;
    m_camera = module->open(
        maxFramesPerSecond, [this](const QImage &frame) { emit frameReady(frame); },
        [this] { emit failed(); });
    return m_camera != nullptr;
}

void QtCameraFrames::stop()
{
    if (!m_camera) return;
    // The table is there: m_camera is only ever set after cameraModule() returned one.
    cameraModule()->close(m_camera);
    m_camera = nullptr;
}

bool QtCameraFrames::torchSupported() const
{
    return m_camera && cameraModule()->torchSupported(m_camera);
}

void QtCameraFrames::setTorch(bool on)
{
    if (m_camera) cameraModule()->setTorch(m_camera, on);
}

bool QtCameraFrames::torch() const
{
    return m_camera && cameraModule()->torch(m_camera);
}

} // namespace vp
