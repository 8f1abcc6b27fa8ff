#pragma once

#include <windows.h>

// Dark title bar when the user chose dark applications; the system's default when the setting
// cannot be read.
void ApplyTitleBarTheme(HWND window);
