// Stand-in for dwmapi.dll (loaded with WINEDLLOVERRIDES=dwmapi=n, since wine draws no dark
// title bar): records the window attributes asked for.
#include <windows.h>

#include "standin_log.h"

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, const void *value, DWORD size)
{
    standin::Line line("dwm_set_window_attribute");
    line.Num("hwnd", reinterpret_cast<long long>(window))
        .Num("attribute", attribute)
        .Num("size", size);
    if (size == sizeof(BOOL) && value != nullptr) {
        line.Num("value", *static_cast<const BOOL *>(value));
    }
    return S_OK;
}
