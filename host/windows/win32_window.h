#pragma once

#include <windows.h>

#include <string>

// A top-level window whose client area is filled by one content child. The window class is
// registered on the first Open of the process and unregistered when no window object is left.
class Win32Window
{
  public:
    struct Point
    {
        int x;
        int y;
    };
    struct Size
    {
        int width;
        int height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Origin and size are logical units (96 DPI), scaled by the DPI of the monitor nearest the
    // origin. The window starts hidden.
    bool Open(const std::wstring &title, const Point &origin, const Size &size);
    void Dispose();
    RECT ClientBounds() const;
    void AttachContent(HWND content);
    void SetQuitWhenClosed(bool quit_when_closed);
    bool MakeVisible();
    HWND Handle() const { return window_; }

    static LRESULT CALLBACK DispatchToWindow(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam);

  protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool OnOpened();
    virtual void OnClosing();

  private:
    void FitContent();

    bool quit_when_closed_ = false;
    HWND window_ = nullptr;
    HWND content_ = nullptr;
};

// A logical length at a scale, truncated toward zero as CreateWindowExW gets it.
int ScaleToPhysical(int logical, double scale);
