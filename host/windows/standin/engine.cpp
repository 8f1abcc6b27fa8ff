// Stand-in for the UI engine library: implements engine_api.h with a plain child window as the
// view, records every call with what it can see of the host at that moment, and follows the
// script of the VP_STANDIN_* environment variables:
//   VP_STANDIN_DPI          the DPI returned for any monitor (96 when unset)
//   VP_STANDIN_FAIL         engine | controller | view: that step fails
//   VP_STANDIN_CLAIM        decimal message numbers the engine claims as handled
//   VP_STANDIN_NO_FRAME     set: no frame is ever drawn
//   VP_STANDIN_AFTER_FRAME  actions run one by one after the first frame:
//                           close, quit7, dpi, colour, font, resize, activate, state
//   VP_STANDIN_EVENT        named event set once the actions are done (or, without frames, at the
//                           forced redraw)
#include <io.h>
#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../engine_api.h"
#include "standin_log.h"

// A registrar only records the plug-in name it was requested for; the engine that handed it out
// owns it.
struct VpPluginRegistrar
{
    std::string name;
};

// Keeps every registrar it returned, so those pointers stay valid until the engine is deleted. It
// also holds at most one pending next-frame callback with its data.
struct VpEngine
{
    std::vector<std::unique_ptr<VpPluginRegistrar>> registrars;
    VpNextFrameCallback callback = nullptr;
    void *callback_data = nullptr;
};

struct VpView
{
    HWND window = nullptr;
};

// Owns its engine, so deleting the controller deletes the engine and all of its registrars.
struct VpViewController
{
    std::unique_ptr<VpEngine> engine;
    VpView view;
};

namespace {

// These are private messages to the view: kDrawFrame acts as one drawn frame, and kRunAction
// carries the index of the next scripted action in wparam.
constexpr UINT kDrawFrame = WM_APP;
constexpr UINT kRunAction = WM_APP + 1;
constexpr wchar_t kViewClass[] = L"VP_STANDIN_VIEW";

// This is the last controller created. ViewProc draws frames only while it is set, and
// VpViewControllerDestroy clears it, so a frame message still queued for a destroyed controller
// does nothing.
VpViewController *live_controller = nullptr;

// Returning FALSE stops the enumeration at the first window of the host's class, after its handle
// has been written through the LPARAM pointer.
BOOL CALLBACK FindHost(HWND window, LPARAM found)
{
    wchar_t name[64];
    if (GetClassNameW(window, name, 64) > 0 && std::wstring(name) == L"RUNNER_HOST_WINDOW") {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The host's window, hidden or not, among this thread's top-level windows.
HWND HostWindow()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindHost, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Gives -1 when the C runtime stream has no operating-system handle (_get_osfhandle returns -1 or
// -2); otherwise it gives the GetFileType result of that handle.
long long StreamType(FILE *stream)
{
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    return handle == -1 || handle == -2
               ? -1
               : static_cast<long long>(GetFileType(reinterpret_cast<HANDLE>(handle)));
}

// Logs both the Win32 standard handles and the C runtime streams, so a log can show whether the
// two agree, for example before and after VpEngineResyncOutputStreams.
void RecordConsole(standin::Line &line)
{
    line.Num("console", reinterpret_cast<long long>(GetConsoleWindow()))
        .Num("std_output_type", GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)))
        .Num("std_error_type", GetFileType(GetStdHandle(STD_ERROR_HANDLE)))
        .Num("stdout_type", StreamType(stdout))
        .Num("stderr_type", StreamType(stderr))
        .Num("stdout_handle", _get_osfhandle(_fileno(stdout)))
        .Num("stderr_handle", _get_osfhandle(_fileno(stderr)));
}

void RecordWindow(standin::Line &line, HWND host)
{
    RECT frame{};
    RECT client{};
    GetWindowRect(host, &frame);
    GetClientRect(host, &client);
    line.Num("host", reinterpret_cast<long long>(host))
        .Num("exists", IsWindow(host))
        .Num("visible", IsWindowVisible(host))
        .Num("zoomed", IsZoomed(host))
        .Num("iconic", IsIconic(host))
        .Rect("rect", frame)
        .Rect("client", client);
}

// The event is only opened in order to set it. An unset name or an event that does not exist does
// nothing.
void SignalDriver()
{
    const std::wstring name = standin::Env(L"VP_STANDIN_EVENT");
    if (name.empty()) {
        return;
    }
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str());
    if (event != nullptr) {
        SetEvent(event);
        CloseHandle(event);
    }
}

// The list is read again from the environment for each step. For example, ",a" gives an empty name
// and then "a", while a trailing comma adds no item because the loop stops once start reaches the
// end.
std::vector<std::wstring> Actions()
{
    std::vector<std::wstring> actions;
    const std::wstring list = standin::Env(L"VP_STANDIN_AFTER_FRAME");
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(L',', start);
        if (end == std::wstring::npos) {
            end = list.size();
        }
        actions.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return actions;
}

// The host is the view's parent at the time the action runs. Actions that send a message run
// synchronously through the host's procedure, while close and quit7 are only queued. Names that
// are not recognised are logged and otherwise ignored.
void RunAction(HWND view, const std::wstring &action)
{
    HWND host = GetAncestor(view, GA_PARENT);
    standin::Line("action").Str("name", standin::Utf8(action));
    if (action == L"close") {
        PostMessageW(host, WM_CLOSE, 0, 0);
    } else if (action == L"quit7") {
        PostQuitMessage(7);
    } else if (action == L"dpi") {
        RECT suggested{100, 110, 1700, 1010};
        SendMessageW(host, WM_DPICHANGED, MAKEWPARAM(120, 120),
                     reinterpret_cast<LPARAM>(&suggested));
    } else if (action == L"colour") {
        SendMessageW(host, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    } else if (action == L"font") {
        SendMessageW(host, WM_FONTCHANGE, 0, 0);
    } else if (action == L"resize") {
        SetWindowPos(host, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (action == L"activate") {
        SetFocus(host);
        SendMessageW(host, WM_ACTIVATE, WA_ACTIVE, 0);
    } else if (action == L"state") {
        standin::Line line("state");
        RecordWindow(line, HostWindow());
        RECT view_rect{};
        GetWindowRect(view, &view_rect);
        // A null source maps the view's screen rectangle into host client coordinates; the count
        // is 2 because a RECT is two POINTs.
        MapWindowPoints(nullptr, HostWindow(), reinterpret_cast<POINT *>(&view_rect), 2);
        line.Rect("view", view_rect).Num("view_focused", GetFocus() == view);
    }
}

// On kDrawFrame it logs the host and view state, then runs the pending callback at most once. The
// callback is cleared before the call, so a callback that the call itself sets is kept for the
// next frame. After that it starts the actions at index 0.
LRESULT CALLBACK ViewProc(HWND view, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == kDrawFrame && live_controller != nullptr) {
        VpEngine *engine = live_controller->engine.get();
        {
            standin::Line line("frame");
            RecordWindow(line, HostWindow());
            RECT client{};
            GetClientRect(view, &client);
            line.Num("view_parent_is_host", GetAncestor(view, GA_PARENT) == HostWindow())
                .Rect("view_client", client)
                .Num("view_focused", GetFocus() == view);
        }
        if (engine->callback != nullptr) {
            VpNextFrameCallback callback = engine->callback;
            engine->callback = nullptr;
            standin::Line("next_frame_callback");
            callback(engine->callback_data);
            standin::Line line("after_callback");
            RecordWindow(line, HostWindow());
        }
        PostMessageW(view, kRunAction, 0, 0);
        return 0;
    }
    if (message == kRunAction) {
        const std::vector<std::wstring> actions = Actions();
        // Once the index passes the last action, the driver is signalled. With no actions at all,
        // this happens right after the first frame.
        if (wparam >= actions.size()) {
            SignalDriver();
            return 0;
        }
        // The next step is queued before the current one runs, so each action runs on its own turn
        // of the message loop, even one that posts WM_CLOSE or a quit.
        PostMessageW(view, kRunAction, wparam + 1, 0);
        RunAction(view, actions[wparam]);
        return 0;
    }
    return DefWindowProcW(view, message, wparam, lparam);
}

bool Fails(const wchar_t *step)
{
    return standin::EnvHas(L"VP_STANDIN_FAIL", step);
}

bool Exists(const wchar_t *path)
{
    return path != nullptr && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Only these messages are logged; any message can still be claimed.
bool IsLoggedMessage(UINT message)
{
    switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_DPICHANGED:
    case WM_FONTCHANGE:
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" {

// Logs the properties, the console, the COM apartment and the host window with its class as they
// are at creation. It returns null when any of the three paths is missing or when VP_STANDIN_FAIL
// names engine.
VpEngine *VpEngineCreate(const VpEngineProperties *properties)
{
    standin::Line line("engine_create");
    line.WStr("assets", properties->assets_path)
        .WStr("icu", properties->icu_data_path)
        .WStr("module", properties->app_module_path)
        .Str("entry", properties->entry_point == nullptr ? "" : properties->entry_point);
    // Each argument is written in hex inside a bracketed list, so two arguments give
    // ["<hex>","<hex>"] and none gives [].
    std::string arguments = "[";
    for (int index = 0; index < properties->entry_argument_count; ++index) {
        arguments +=
            (index == 0 ? "\"" : ",\"") + standin::Hex(properties->entry_arguments[index]) + "\"";
    }
    line.Raw("arguments_hex", arguments + "]")
        .Num("switch_count", properties->engine_switch_count)
        .Num("switches", reinterpret_cast<long long>(properties->engine_switches))
        .Num("gpu_preference", properties->gpu_preference);
    RecordConsole(line);

    APTTYPE apartment{};
    APTTYPEQUALIFIER qualifier{};
    const HRESULT com = CoGetApartmentType(&apartment, &qualifier);
    line.Num("com_result", com).Num("apartment", apartment);

    HWND host = HostWindow();
    RecordWindow(line, host);
    wchar_t title[128] = {};
    GetWindowTextW(host, title, 128);
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    const BOOL known = GetClassInfoExW(GetModuleHandleW(nullptr), L"RUNNER_HOST_WINDOW", &info);
    line.WStr("title", title)
        .Num("style", GetWindowLongW(host, GWL_STYLE))
        .Num("ex_style", GetWindowLongW(host, GWL_EXSTYLE))
        .Num("class_known", known)
        .Num("class_style", info.style)
        .Num("class_extra", info.cbClsExtra + info.cbWndExtra)
        .Num("arrow_cursor",
             info.hCursor != nullptr && info.hCursor == LoadCursorW(nullptr, IDC_ARROW))
        .Num("brush", reinterpret_cast<long long>(info.hbrBackground))
        .Num("icon_101", info.hIcon != nullptr && info.hIcon == LoadIconW(GetModuleHandleW(nullptr),
                                                                          MAKEINTRESOURCEW(101)))
        .Num("menu", reinterpret_cast<long long>(info.lpszMenuName));

    const bool found = Exists(properties->assets_path) && Exists(properties->icu_data_path) &&
                       Exists(properties->app_module_path);
    line.Num("files_found", found);
    if (!found || Fails(L"engine")) {
        return nullptr;
    }
    return new VpEngine;
}

VpViewController *VpViewControllerCreate(int width, int height, VpEngine *engine)
{
    standin::Line("controller_create")
        .Num("width", width)
        .Num("height", height)
        .Num("engine", engine != nullptr);
    // Takes ownership at once, so every early return deletes the engine, as engine_api.h promises
    // for failures.
    std::unique_ptr<VpEngine> owned(engine);
    if (engine == nullptr || Fails(L"controller")) {
        return nullptr;
    }
    // The view class is registered once per process.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW view_class{};
        view_class.lpfnWndProc = &ViewProc;
        view_class.hInstance = GetModuleHandleW(nullptr);
        view_class.lpszClassName = kViewClass;
        RegisterClassW(&view_class);
        registered = true;
    }
    auto *controller = new VpViewController;
    controller->engine = std::move(owned);
    // When the view step fails, the window stays null but the controller is still returned and
    // made live; VpViewControllerGetView then returns null.
    if (!Fails(L"view")) {
        // The view is created as a message-only child; the frame log checks whether the host has
        // become its parent by the time a frame is drawn.
        controller->view.window =
            CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                            HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    // This replaces any earlier live controller, so only the newest one draws frames.
    live_controller = controller;
    return controller;
}

void VpViewControllerDestroy(VpViewController *controller)
{
    standin::Line line("controller_destroy");
    // Records whether a next-frame callback was still pending, which means it will never run.
    line.Num("callback_dropped", controller->engine->callback != nullptr);
    if (live_controller == controller) {
        live_controller = nullptr;
    }
    if (controller->view.window != nullptr) {
        DestroyWindow(controller->view.window);
    }
    delete controller;
}

VpEngine *VpViewControllerGetEngine(VpViewController *controller)
{
    standin::Line("controller_engine");
    return controller->engine.get();
}

VpView *VpViewControllerGetView(VpViewController *controller)
{
    standin::Line("controller_view").Num("has_view", controller->view.window != nullptr);
    // Returning null for a missing window is how a failed view reaches the host.
    return controller->view.window == nullptr ? nullptr : &controller->view;
}

HWND VpViewGetWindow(VpView *view)
{
    standin::Line("view_window");
    return view->window;
}

VpPluginRegistrar *VpEngineGetRegistrar(VpEngine *engine, const char *plugin_name)
{
    // Every call adds a new registrar, even when the name repeats.
    engine->registrars.push_back(std::make_unique<VpPluginRegistrar>());
    engine->registrars.back()->name = plugin_name;
    VpPluginRegistrar *registrar = engine->registrars.back().get();
    standin::Line("get_registrar")
        .Str("plugin", plugin_name)
        .Num("registrar", reinterpret_cast<long long>(registrar));
    return registrar;
}

void VpEngineSetNextFrameCallback(VpEngine *engine, VpNextFrameCallback callback, void *user_data)
{
    standin::Line("set_next_frame_callback");
    engine->callback = callback;
    engine->callback_data = user_data;
}

// With VP_STANDIN_NO_FRAME set, no frame is posted, so the pending callback never runs and the
// driver is signalled here instead.
void VpViewControllerForceRedraw(VpViewController *controller)
{
    standin::Line("force_redraw");
    if (!standin::Env(L"VP_STANDIN_NO_FRAME").empty()) {
        SignalDriver();
        return;
    }
    PostMessageW(controller->view.window, kDrawFrame, 0, 0);
}

// Whether a message is claimed depends only on its decimal number appearing in VP_STANDIN_CLAIM;
// for example, "16" claims WM_CLOSE. The answer in *result is always 0.
BOOL VpViewControllerHandleTopLevelMessage(VpViewController *, HWND window, UINT message, WPARAM,
                                           LPARAM, LRESULT *result)
{
    const bool claimed = standin::EnvHas(L"VP_STANDIN_CLAIM", std::to_wstring(message));
    if (IsLoggedMessage(message)) {
        standin::Line("message")
            .Num("message", message)
            .Num("claimed", claimed)
            .Num("to_host", window == HostWindow());
    }
    *result = 0;
    return claimed;
}

void VpEngineReloadSystemFonts(VpEngine *)
{
    standin::Line("reload_fonts");
}

// Logs whether the monitor asked about is the one nearest the point (10, 10). It returns
// VP_STANDIN_DPI parsed as a number, or 96 when that variable is empty.
UINT VpGetDpiForMonitor(HMONITOR monitor)
{
    const std::wstring dpi = standin::Env(L"VP_STANDIN_DPI");
    standin::Line("monitor_dpi")
        .Num("nearest_origin",
             monitor == MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST));
    return dpi.empty() ? 96 : static_cast<UINT>(std::stoul(dpi));
}

// Logs the console and stream state as it is after the host has reopened its standard streams.
void VpEngineResyncOutputStreams()
{
    standin::Line line("resync_output");
    RecordConsole(line);
}

} // extern "C"
