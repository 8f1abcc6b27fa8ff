#pragma once

#include <QImage>

#include <functional>

namespace vp {

// What the camera module ("camera", with Qt Multimedia and the sound and video libraries it
// brings) offers.
struct CameraModuleTable
{
    // Opens the default camera; nullptr when the computer has none that can be used. Pictures
    // come to `frame` at most `maxFramesPerSecond` times a second, and `failed` is called when
    // the camera stops working; neither is called once `close` has returned.
    void *(*open)(int maxFramesPerSecond, std::function<void(const QImage &)> frame,
                  std::function<void()> failed);
    void (*close)(void *camera);
    bool (*torchSupported)(const void *camera);
    void (*setTorch)(void *camera, bool on);
    bool (*torch)(const void *camera);
};

} // namespace vp

#define VP_CAMERA_MODULE_ENTRY "vpCameraModule"
