/*
 * Creates top-level windows of one shared class, routes each window's messages to its owning
 * object, and keeps one content child sized to the client area. A process-wide count of objects is
 * raised in the constructor and lowered in the destructor, and it decides when the class is
 * unregistered. Registration happens again on any Open made while the flag is clear.
 * DispatchToWindow stores the object pointer in the window's user data on WM_NCCREATE and forwards
 * later messages to the virtual HandleMessage. Open calls Dispose first, so reopening replaces the
 * window, and subclasses hook in through OnOpened and OnClosing.
 */
#include "win32_window.h"

#include "engine_api.h"
#include "title_bar_theme.h"

namespace {

constexpr const wchar_t kWindowClassName[] = L"RUNNER_HOST_WINDOW";
constexpr int kIconResource = 101;

// Process-wide, used from the main thread only.
int live_windows = 0;
// This flag is cleared on unregistration, so a later Open registers the class again.
bool class_registered = false;

void RegisterWindowClassOnce()
{
    if (class_registered) {
        return;
    }
    WNDCLASSW window_class{};
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = &Win32Window::DispatchToWindow;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(kIconResource));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kWindowClassName;
    RegisterClassW(&window_class);
    class_registered = true;
}

// This is called from both Dispose and WM_DESTROY. It acts only when no object remains, so a live
// object without a window still keeps the class.
void UnregisterWindowClassWhenUnused()
{
    if (live_windows == 0) {
        UnregisterClassW(kWindowClassName, nullptr);
        class_registered = false;
    }
}

// Older Windows versions lack the call: the non-client area then keeps its unscaled size.
void EnableNonClientScaling(HWND window)
{
    // The export is looked up at run time so that the program still runs on systems that lack it.
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (user32 == nullptr) {
        return;
    }
    using EnableNonClientDpiScalingFn = BOOL(WINAPI *)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFn>(
        reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable != nullptr) {
        enable(window);
    }
    FreeLibrary(user32);
}

} // namespace

int ScaleToPhysical(int logical, double scale)
{
    // The result is truncated, not rounded: at a scale of 1.25, 1280 gives 1600.
    return static_cast<int>(logical * scale);
}

Win32Window::Win32Window()
{
    ++live_windows;
}

Win32Window::~Win32Window()
{
    // Counted out first, so that the class goes with the last window object.
    --live_windows;
    Dispose();
}

bool Win32Window::Open(const std::wstring &title, const Point &origin, const Size &size)
{
    // Dispose runs even on a first Open, so OnClosing is also called when there is no window yet.
    Dispose();
    RegisterWindowClassOnce();

    const POINT target{origin.x, origin.y};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    // 96 DPI counts as a scale of 1.0, so at 120 DPI the scale is 1.25 and a 1280x720 request
    // becomes 1600x900.
    const double scale = VpGetDpiForMonitor(monitor) / 96.0;

    // Passing this as the creation parameter lets WM_NCCREATE store window_ before CreateWindowExW
    // returns, which is why the returned handle is only tested for null here. WS_VISIBLE is
    // absent, so the window starts hidden.
    HWND window = CreateWindowExW(
        0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, ScaleToPhysical(origin.x, scale),
        ScaleToPhysical(origin.y, scale), ScaleToPhysical(size.width, scale),
        ScaleToPhysical(size.height, scale), nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr) {
        return false;
    }
    ApplyTitleBarTheme(window);
    // Open returns OnOpened's result, but the window stays open even when that result is false.
    return OnOpened();
}

void Win32Window::Dispose()
{
    // When a window exists, OnClosing runs here and again from WM_DESTROY during DestroyWindow, so
    // overrides must tolerate being called more than once.
    OnClosing();
    if (window_ != nullptr) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
    UnregisterWindowClassWhenUnused();
}

RECT Win32Window::ClientBounds() const
{
    RECT bounds{};
    GetClientRect(window_, &bounds);
    return bounds;
}

void Win32Window::AttachContent(HWND content)
{
    content_ = content;
    // Reparenting makes the content a child of this window; it is then stretched over the client
    // area and given the keyboard focus.
    SetParent(content, window_);
    FitContent();
    SetFocus(content);
}

void Win32Window::FitContent()
{
    const RECT bounds = ClientBounds();
    MoveWindow(content_, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, TRUE);
}

void Win32Window::SetQuitWhenClosed(bool quit_when_closed)
{
    quit_when_closed_ = quit_when_closed;
}

bool Win32Window::MakeVisible()
{
    return ShowWindow(window_, SW_SHOWNORMAL) != 0;
}

LRESULT CALLBACK Win32Window::DispatchToWindow(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam)
{
    // Messages that come before WM_NCCREATE find no pointer in the user data and go to
    // DefWindowProcW below.
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
        auto *self = static_cast<Win32Window *>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        EnableNonClientScaling(window);
        // window_ is set before any later message reaches HandleMessage, which is the ordering the
        // unit test checks.
        self->window_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        return self->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        // Clearing window_ first stops a later Dispose from destroying the same window a second
        // time.
        window_ = nullptr;
        OnClosing();
        UnregisterWindowClassWhenUnused();
        if (quit_when_closed_) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_SIZE:
        if (content_ != nullptr) {
            FitContent();
        }
        return 0;
    case WM_ACTIVATE:
        if (content_ != nullptr) {
            SetFocus(content_);
        }
        return 0;
    case WM_DPICHANGED: {
        // For WM_DPICHANGED, lparam points to the rectangle suggested for the new DPI. Applying it
        // resizes the window, and the WM_SIZE that follows refits the content.
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyTitleBarTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::OnOpened()
{
    return true;
}

void Win32Window::OnClosing()
{}
