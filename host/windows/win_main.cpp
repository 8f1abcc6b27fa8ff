/*
 * Runs the Windows host. It attaches to the parent's console, or opens a new console when running
 * under a debugger, and initializes COM for the thread. It then fills an EngineProject with paths
 * under a data folder beside the program and with the UTF-8 command-line arguments. Finally it
 * opens the engine window and runs the message loop until the window's destruction posts a quit
 * message.
 */
#include "win_main.h"

#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iostream>

#include "engine_api.h"
#include "engine_window.h"

void OpenDebuggerConsole()
{
    if (!AllocConsole()) {
        return;
    }
    FILE *stream = nullptr;
    if (freopen_s(&stream, "CONOUT$", "w", stdout) != 0) {
        _dup2(_fileno(stdout), 1);
    }
    if (freopen_s(&stream, "CONOUT$", "w", stderr) != 0) {
        _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio(true);
    VpEngineResyncOutputStreams();
}

std::string WideToUtf8(const wchar_t *text)
{
    if (text == nullptr) {
        return {};
    }
    // Because the length is passed explicitly, the converted output carries no terminator, so size
    // is exactly the byte count.
    const int length = static_cast<int>(wcsnlen(text, 32767));
    // The first call measures the output. It returns 0 both for invalid text such as an unpaired
    // surrogate and for zero-length input, and either way the result is an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0,
                                         nullptr, nullptr);
    if (size == 0) {
        return {};
    }
    std::string utf8(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), size, nullptr,
                            nullptr) == 0) {
        return {};
    }
    return utf8;
}

std::vector<std::string> CollectEntryArguments()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return {};
    }
    std::vector<std::string> collected;
    // Index 0 holds the program name, so collection starts at 1.
    for (int index = 1; index < count; ++index) {
        collected.push_back(WideToUtf8(arguments[index]));
    }
    // The API requires the array from CommandLineToArgvW to be freed with LocalFree.
    LocalFree(arguments);
    return collected;
}

std::wstring DataFolderBesideProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            // Without the program's own path the relative folder is the only guess left.
            return L"data";
        }
        // A length equal to the buffer size means the path was cut off, so the buffer is doubled
        // from 260 to 520 and so on until the path fits.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L'\\') + 1);
    return path + L"data";
}

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    // Attaching succeeds when the program was started from a console; otherwise a new console is
    // opened only while a debugger is present.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
        OpenDebuggerConsole();
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // Joined to the program's folder: started from a shortcut or a prompt elsewhere, a path
    // relative to the working folder would leave the engine without its files.
    const std::wstring data = DataFolderBesideProgram();
    EngineProject project;
    project.assets_path = data + L"\\app_assets";
    project.icu_data_path = data + L"\\icudtl.dat";
    project.app_module_path = data + L"\\app.so";
    project.entry_arguments = CollectEntryArguments();

    EngineWindow window(project);
    if (!window.Open(L"vitrel_pannex_mobile", {10, 10}, {1280, 720})) {
        return 1;
    }
    // Once this is set, WM_DESTROY posts WM_QUIT, and GetMessageW then returns 0, ending the loop.
    window.SetQuitWhenClosed(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    return 0;
}
