#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine_api.h"
#include "win32_window.h"

// What the engine needs to start the application.
struct EngineProject
{
    std::wstring assets_path;
    std::wstring icu_data_path;
    std::wstring app_module_path;
    // UTF-8; empty runs the module's default entry.
    std::string entry_point;
    std::vector<std::string> entry_arguments;
};

// The main window: its client area is the engine's view. It stays hidden until the engine has
// drawn its first frame, so the user never sees an empty window.
class EngineWindow : public Win32Window
{
  public:
    explicit EngineWindow(const EngineProject &project);

  protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnOpened() override;
    void OnClosing() override;

  private:
    struct ControllerDeleter
    {
        void operator()(VpViewController *controller) const { VpViewControllerDestroy(controller); }
    };

    EngineProject project_;
    std::unique_ptr<VpViewController, ControllerDeleter> controller_;
};

void AttachNativePlugins(VpEngine *engine);
