// In-process checks of the host's window base and text conversion.
#include <windows.h>

#include <cstdio>
#include <string>

#include "win32_window.h"
#include "win_main.h"

namespace {

// Each failed Expect adds one here, and wmain turns a nonzero total into exit code 1.
int failures = 0;

void Expect(bool ok, const char *what)
{
    if (!ok) {
        ++failures;
        std::printf("FAIL: %s\n", what);
    }
}

// Asks the system whether the class name that Win32Window registers is currently registered for
// this module; the name must stay equal to kWindowClassName in win32_window.cpp.
bool ClassRegistered()
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExW(GetModuleHandleW(nullptr), L"RUNNER_HOST_WINDOW", &info) != 0;
}

// Records whether the object already knew its window whenever a message reached it.
class RecordingWindow : public Win32Window
{
  public:
    bool handle_missing = false;
    int messages = 0;

  protected:
    // WM_DESTROY and WM_NCDESTROY are left out because the base clears its handle on WM_DESTROY,
    // so closing messages can legitimately see a null handle. Messages that arrive before
    // WM_NCCREATE never reach this method, because the dispatcher finds no object pointer for them
    // yet.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override
    {
        ++messages;
        if (Handle() != window && message != WM_DESTROY && message != WM_NCDESTROY) {
            handle_missing = true;
        }
        return Win32Window::HandleMessage(window, message, wparam, lparam);
    }
};

void CheckWideToUtf8()
{
    struct Case
    {
        const char *name;
        const wchar_t *text;
        std::string expected;
    };
    // A lone high surrogate is rejected under WC_ERR_INVALID_CHARS, so that case expects an empty
    // string rather than replacement characters.
    const Case cases[] = {
        {"null", nullptr, ""},
        {"empty", L"", ""},
        {"accent, CJK, surrogate pair", L"\u00e9\u6f22\U0001F600",
         "\xc3\xa9\xe6\xbc\xa2\xf0\x9f\x98\x80"},
        {"unpaired surrogate", L"a\xd800z", ""},
    };
    for (const Case &c : cases) {
        Expect(WideToUtf8(c.text) == c.expected, c.name);
    }
    // No command line carries more than 32,767 units: the rest is never converted.
    const std::wstring long_text(40000, L'x');
    // wcsnlen stops at 32,767 units, so the 40,000 'x' characters come back as exactly 32,767
    // one-byte characters.
    const std::string converted = WideToUtf8(long_text.c_str());
    Expect(converted == std::string(32767, 'x'), "40,000 units give the first 32,767");
}

void CheckScale()
{
    // The product is cast to int: 10 * 1.25 = 12.5 gives 12, and 7 * 0.99 = 6.93 gives 6.
    Expect(ScaleToPhysical(10, 1.25) == 12, "12.5 is truncated to 12");
    Expect(ScaleToPhysical(1280, 1.25) == 1600, "1280 at 125 %");
    Expect(ScaleToPhysical(10, 1.5) == 15, "10 at 150 %");
    Expect(ScaleToPhysical(7, 0.99) == 6, "truncated toward zero, not rounded");
}

// This check runs last, and it needs no Win32Window object alive beforehand, because the first
// expectation requires the class to be unregistered.
void CheckWindowClassLifetime()
{
    Expect(!ClassRegistered(), "no class before the first window");
    {
        RecordingWindow first;
        Expect(first.Open(L"first", {10, 10}, {200, 100}), "first window opens");
        const HWND first_window = first.Handle();
        // The class atom identifies the registered class, so an equal atom shows that the same
        // class was reused and not registered again.
        const ULONG_PTR atom = GetClassLongPtrW(first_window, GCW_ATOM);
        Expect(first.messages > 0 && !first.handle_missing,
               "every message reaching the object comes after its handle was stored");

        // Open first calls Dispose, which destroys the old window. Because this object still
        // counts as live, the class stays registered, and the class_registered flag stops a second
        // registration.
        Expect(first.Open(L"again", {20, 20}, {200, 100}), "second open of the same object");
        Expect(!IsWindow(first_window), "a second open destroys the first window");
        Expect(IsWindow(first.Handle()) && first.Handle() != first_window, "and makes a new one");
        Expect(GetClassLongPtrW(first.Handle(), GCW_ATOM) == atom, "the class is the same");
        {
            // This object raises the live count to 2. Its destructor lowers the count back to 1,
            // so its Dispose leaves the class in place.
            Win32Window second;
            Expect(second.Open(L"second", {30, 30}, {200, 100}), "second object opens");
            Expect(GetClassLongPtrW(second.Handle(), GCW_ATOM) == atom, "one class for both");
        }
        Expect(ClassRegistered(), "the class stays while a window object is alive");
        Expect(IsWindow(first.Handle()), "the other window stays");
    }
    // The destructor of the first object takes the count to 0, so its Dispose unregisters the
    // class.
    Expect(!ClassRegistered(), "the class goes with the last window object");
}

} // namespace

int wmain()
{
    CheckWideToUtf8();
    CheckScale();
    CheckWindowClassLifetime();
    std::printf("%s: %d failure(s)\n", failures == 0 ? "passed" : "FAILED", failures);
    return failures == 0 ? 0 : 1;
}
