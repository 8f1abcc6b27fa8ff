/*
 * Starts the UI engine inside this window's client area once the window opens and keeps the window
 * hidden until the engine reports its first drawn frame. OnOpened builds the start-up properties
 * from project_, hands the new engine to a view controller, registers the two native plug-ins,
 * attaches the view's window as content, asks for a next-frame callback and forces a redraw to
 * trigger it. While a controller exists, HandleMessage offers each top-level message to the engine
 * first and falls back to Win32Window. OnClosing destroys the controller before the base class
 * closes.
 */
#include "engine_window.h"

namespace {

void ShowOnFirstFrame(void *window)
{
    static_cast<Win32Window *>(window)->MakeVisible();
}

} // namespace

void AttachNativePlugins(VpEngine *engine)
{
    VpFileChooserPluginRegister(VpEngineGetRegistrar(engine, VP_FILE_CHOOSER_PLUGIN_NAME));
    VpUrlOpenerPluginRegister(VpEngineGetRegistrar(engine, VP_URL_OPENER_PLUGIN_NAME));
}

EngineWindow::EngineWindow(const EngineProject &project) : project_(project)
{}

bool EngineWindow::OnOpened()
{
    if (!Win32Window::OnOpened()) {
        return false;
    }
    const RECT frame = ClientBounds();

    // These pointers point into project_'s strings, which are not changed while the properties are
    // in use.
    std::vector<const char *> arguments;
    arguments.reserve(project_.entry_arguments.size());
    for (const std::string &argument : project_.entry_arguments) {
        arguments.push_back(argument.c_str());
    }
    VpEngineProperties properties{};
    properties.assets_path = project_.assets_path.c_str();
    properties.icu_data_path = project_.icu_data_path.c_str();
    properties.app_module_path = project_.app_module_path.c_str();
    properties.entry_point = project_.entry_point.c_str();
    properties.entry_argument_count = static_cast<int>(arguments.size());
    properties.entry_arguments = arguments.data();

    // The new controller takes the place of any older one before that one goes.
    controller_.reset(VpViewControllerCreate(frame.right - frame.left, frame.bottom - frame.top,
                                             VpEngineCreate(&properties)));
    if (!controller_) {
        return false;
    }
    VpEngine *engine = VpViewControllerGetEngine(controller_.get());
    VpView *view = VpViewControllerGetView(controller_.get());
    if (engine == nullptr || view == nullptr) {
        return false;
    }
    AttachNativePlugins(engine);
    AttachContent(VpViewGetWindow(view));
    // The pointer is cast to Win32Window* because ShowOnFirstFrame casts the void* back to exactly
    // that type.
    VpEngineSetNextFrameCallback(engine, &ShowOnFirstFrame, static_cast<Win32Window *>(this));
    VpViewControllerForceRedraw(controller_.get());
    return true;
}

void EngineWindow::OnClosing()
{
    if (controller_) {
        // Cleared before the engine goes, so that no message reaches an engine being shut down.
        VpViewController *controller = controller_.release();
        VpViewControllerDestroy(controller);
    }
    Win32Window::OnClosing();
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (controller_) {
        LRESULT result = 0;
        if (VpViewControllerHandleTopLevelMessage(controller_.get(), window, message, wparam,
                                                  lparam, &result)) {
            return result;
        }
        // The engine is told to reload fonts only when it has not already claimed WM_FONTCHANGE.
        if (message == WM_FONTCHANGE) {
            VpEngineReloadSystemFonts(VpViewControllerGetEngine(controller_.get()));
        }
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}
