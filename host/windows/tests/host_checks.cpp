// Starts the host program the way users and debuggers do, with the stand-in engine, plug-ins and
// dwmapi beside it, and checks what it did: its exit code, its window, and the calls the
// stand-ins recorded (one JSON line each, in VP_STANDIN_LOG).
#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "../standin/standin_log.h"

namespace {

// Counts every failed Expect across all cases. wmain turns it into the process exit code.
int failures = 0;
// Set by Case and printed with each failure, so a failure names the case it came from.
std::string current_case;

void Expect(bool ok, const std::string &what)
{
    // A failed check is printed and counted but does not stop the case, so the checks after it
    // still run and report.
    if (!ok) {
        ++failures;
        std::printf("FAIL [%s]: %s\n", current_case.c_str(), what.c_str());
        std::fflush(stdout);
    }
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Keeps the trailing backslash, so callers append file names directly, for example folder +
    // L"vitrel_pannex_mobile.exe".
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

using standin::Utf8;

// The recorded calls, one JSON object per line.
class Log
{
  public:
    // Reads the whole file byte by byte and splits it at '\n'. Text after the last newline is not
    // kept, which matches Line's destructor always ending with "\n". An empty path or an
    // unreadable file leaves no lines, so every later lookup returns -1 or "?".
    explicit Log(const std::wstring &path)
    {
        FILE *file = path.empty() ? nullptr : _wfopen(path.c_str(), L"rb");
        if (file == nullptr) {
            return;
        }
        std::string line;
        for (int c = fgetc(file); c != EOF; c = fgetc(file)) {
            if (c == '\n') {
                lines_.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        }
        fclose(file);
    }

    int Index(const std::string &call, int from = 0) const
    {
        // The tag includes the closing quote of the call name, so "state" does not match a call
        // such as "state_x". rfind(tag, 0) == 0 is a starts-with test.
        const std::string tag = "{\"call\":\"" + call + "\"";
        for (int index = from; index < static_cast<int>(lines_.size()); ++index) {
            if (lines_[index].rfind(tag, 0) == 0) {
                return index;
            }
        }
        // -1 when no line at or after from matches. Callers often pass this straight on to Value
        // or Number, which turn it into "?" or -999.
        return -1;
    }
    int Count(const std::string &call) const
    {
        int count = 0;
        // Each search starts one line past the previous match, so every matching line is counted
        // once.
        for (int index = Index(call); index >= 0; index = Index(call, index + 1)) {
            ++count;
        }
        return count;
    }
    // The raw JSON text of a field, strings unquoted and unescaped; "?" when absent.
    std::string Value(int index, const std::string &key) const
    {
        // A negative index, as from a failed Index, yields "?" instead of reading outside lines_.
        // The surrounding check then fails rather than crashing.
        if (index < 0) {
            return "?";
        }
        const std::string &line = lines_[index];
        // The search text is ",\"key\":", so the first field, "call", which has no leading comma,
        // is never matched. Only the first occurrence of the key in the line is used.
        const size_t at = line.find(",\"" + key + "\":");
        if (at == std::string::npos) {
            return "?";
        }
        // Skips the comma, the two quotes and the colon, 4 characters, plus the key. For key
        // "rect" found at 10, the value starts at 18.
        size_t position = at + key.size() + 4;
        std::string value;
        if (line[position] == '"') {
            // A backslash makes the loop take the next character literally, which undoes Str's
            // escaping: \" becomes ".
            for (++position; position < line.size() && line[position] != '"'; ++position) {
                if (line[position] == '\\') {
                    ++position;
                }
                value += line[position];
            }
            return value;
        }
        // Any other value is copied up to the first comma or closing brace outside brackets. The
        // depth count keeps "[0,0,1280,720]" whole instead of stopping at its first comma.
        int depth = 0;
        for (; position < line.size(); ++position) {
            const char c = line[position];
            if (depth == 0 && (c == ',' || c == '}')) {
                break;
            }
            depth += c == '[' ? 1 : c == ']' ? -1 : 0;
            value += c;
        }
        return value;
    }
    long long Number(int index, const std::string &key) const
    {
        const std::string value = Value(index, key);
        // An absent field gives -999, which no check expects. A value that is not a number, such
        // as null, makes std::stoll throw.
        return value == "?" ? -999 : std::stoll(value);
    }
    int Size() const { return static_cast<int>(lines_.size()); }
    const std::string &Line(int index) const { return lines_[index]; }

  private:
    std::vector<std::string> lines_;
};

// kDriver gives the driver a console that the host starts with. kDetached and kDebugger both free
// the driver's console first, and kDebugger also starts the host under this process as its
// debugger.
enum class Console { kDriver, kDetached, kDebugger };

struct Launch
{
    std::wstring arguments;
    std::wstring working_folder; // empty: the program's own folder
    // Added after the driver's own variables and before VP_STANDIN_LOG and VP_STANDIN_EVENT, which
    // every run gets.
    std::vector<std::pair<std::wstring, std::wstring>> environment;
    Console console = Console::kDriver;
    // Runs once the stand-in has signalled (first frame and its actions done, or the forced redraw
    // without frames), with the host's window; the driver then posts WM_CLOSE to it.
    std::function<void(HWND)> while_open;
};

struct Outcome
{
    // Stays 9999 when CreateProcessW fails, because GetExitCodeProcess is then never reached.
    DWORD exit_code = 9999;
    bool ended = false;
    HWND console = nullptr; // the driver's console while the host ran
    // Empty until Start reads the run's log, so a failed start gives a log with no lines.
    Log log{L""};
};

const wchar_t kEventName[] = L"VpHostChecksStandinDone";

// Builds a wide-character environment block: the driver's entries minus any starting with
// VP_STANDIN_ (a case-sensitive prefix compare), then the launch's variables and the two fixed
// ones. Each entry is "name=value" followed by NUL. Dropping the driver's own VP_STANDIN_ settings
// keeps one run's scripting out of another.
std::wstring EnvironmentBlock(const Launch &launch, const std::wstring &log_path)
{
    std::wstring block;
    wchar_t *current = GetEnvironmentStringsW();
    // Entries follow one another, each ending in a single NUL, and the list ends at an empty
    // entry.
    for (const wchar_t *entry = current; *entry != L'\0'; entry += wcslen(entry) + 1) {
        if (wcsncmp(entry, L"VP_STANDIN_", 11) != 0) {
            block += entry;
            block += L'\0';
        }
    }
    FreeEnvironmentStringsW(current);
    std::vector<std::pair<std::wstring, std::wstring>> variables = launch.environment;
    variables.emplace_back(L"VP_STANDIN_LOG", log_path);
    variables.emplace_back(L"VP_STANDIN_EVENT", kEventName);
    for (const auto &[name, value] : variables) {
        block += name + L"=" + value;
        block += L'\0';
    }
    // The extra NUL after the last entry ends the block.
    block += L'\0';
    return block;
}

// Runs the debug loop until the host exits. If no event arrives within 60 seconds, the host is
// terminated with code 99, which Start then reads as its exit code. The file handles in
// create-process and load-DLL events are closed here because the debugger must close them.
// Breakpoint exceptions, such as the loader's initial one, are continued as handled. All other
// exceptions go back to the host as not handled.
void RunAsDebugger(HANDLE process)
{
    for (;;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, 60000)) {
            TerminateProcess(process, 99);
            return;
        }
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile != nullptr) {
                CloseHandle(event.u.CreateProcessInfo.hFile);
            }
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile != nullptr) {
                CloseHandle(event.u.LoadDll.hFile);
            }
            break;
        case EXCEPTION_DEBUG_EVENT:
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
                status = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        default:
            break;
        }
        // Every event, including the exit event, must be continued before the next
        // WaitForDebugEvent.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) {
            return;
        }
    }
}

// Under xvfb-run the driver starts without a console window: it makes one of its own for the
// runs that start from a console, and has none for the others. Its own output keeps the handles
// the C runtime took at start.
void SetDriverConsole(bool wanted)
{
    // FreeConsole comes before AllocConsole because a process can be attached to only one console.
    // A console the driver already has is kept.
    if (wanted && GetConsoleWindow() == nullptr) {
        FreeConsole();
        AllocConsole();
    } else if (!wanted) {
        FreeConsole();
    }
}

Outcome Start(const Launch &launch)
{
    // Numbers each launch, so every run has its own log file, for example standin-log-3.jsonl for
    // the third. The file is deleted first so that a stale file from an earlier test run is never
    // read.
    static int run = 0;
    const std::wstring folder = ProgramFolder();
    const std::wstring log_path = folder + L"standin-log-" + std::to_wstring(++run) + L".jsonl";
    DeleteFileW(log_path.c_str());
    SetDriverConsole(launch.console == Console::kDriver);

    Outcome outcome;
    outcome.console = GetConsoleWindow();
    // If another handle to the named event still exists, CreateEventW opens it with its current
    // state, so ResetEvent clears any earlier signal before the host starts.
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, kEventName);
    ResetEvent(done);
    // The path is quoted so that spaces in the folder survive. The arguments are appended
    // unchanged, so the host parses them itself; that parsing is what CheckProject tests.
    std::wstring command = L"\"" + folder + L"vitrel_pannex_mobile.exe\"";
    if (!launch.arguments.empty()) {
        command += L" " + launch.arguments;
    }
    std::wstring environment = EnvironmentBlock(launch, log_path);
    const std::wstring working = launch.working_folder.empty() ? folder : launch.working_folder;
    // CREATE_UNICODE_ENVIRONMENT is needed because the block is wide characters. With
    // DEBUG_ONLY_THIS_PROCESS, this thread becomes the debugger, so RunAsDebugger must run on the
    // thread that called CreateProcessW.
    DWORD flags = CREATE_UNICODE_ENVIRONMENT;
    if (launch.console == Console::kDebugger) {
        flags |= DEBUG_ONLY_THIS_PROCESS;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command-line buffer, so it gets command.data() and not a
    // const string.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, flags, environment.data(),
                        working.c_str(), &startup, &process)) {
        Expect(false, "CreateProcessW failed: " + std::to_string(GetLastError()));
        CloseHandle(done);
        return outcome;
    }
    // Under the debugger, the loop returns only at exit or on timeout. The event is not waited on
    // and while_open never runs, so these runs must close themselves, for example with
    // VP_STANDIN_AFTER_FRAME=close.
    if (launch.console == Console::kDebugger) {
        RunAsDebugger(process.hProcess);
    } else {
        HANDLE waits[] = {process.hProcess, done};
        const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 60000);
        if (woke == WAIT_OBJECT_0 + 1) {
            HWND window = FindWindowW(L"RUNNER_HOST_WINDOW", nullptr);
            if (launch.while_open) {
                launch.while_open(window);
            }
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
    }
    // A second 60-second wait covers the shutdown. If it runs out, the host is terminated with 99
    // and waited for, so the exit code read next is final.
    outcome.ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    if (!outcome.ended) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    GetExitCodeProcess(process.hProcess, &outcome.exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(done);
    outcome.log = Log(log_path);
    Expect(outcome.ended, "the program ended by itself");
    return outcome;
}

std::string RectText(const RECT &rect)
{
    return "[" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom) + "]";
}

// The host is never shown before its first frame: no recorded look at it saw it visible.
bool NeverVisibleBeforeFrame(const Log &log)
{
    // Only lines before the first next_frame_callback are checked, or the whole log if there is
    // none. The compare is on the raw text "1", so the field must be recorded as the number 1.
    const int callback = log.Index("next_frame_callback");
    const int end = callback < 0 ? log.Size() : callback;
    for (int index = 0; index < end; ++index) {
        if (log.Value(index, "visible") == "1") {
            return false;
        }
    }
    return true;
}

// Once the controller is gone, nothing reaches the engine any more.
void ExpectControllerDestroyedLast(const Log &log)
{
    Expect(log.Count("controller_destroy") == 1, "the controller is destroyed exactly once");
    const int destroyed = log.Index("controller_destroy");
    // The destruction must be the last recorded line. With an empty log, both sides are -1 here,
    // but the count check above has already failed.
    Expect(destroyed == log.Size() - 1, "no engine call after the controller's destruction");
}

void Case(const std::string &name, const std::function<void()> &body)
{
    // The name is set before the body runs, so failures inside it are labelled with this case.
    current_case = name;
    std::printf("case: %s\n", name.c_str());
    std::fflush(stdout);
    body();
}

const wchar_t kPersonalize[] =
    L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// The same as `wine reg ...` from outside: the prefix's own reg.exe.
void Reg(const std::wstring &arguments)
{
    // /f is appended to every command so that reg.exe overwrites and deletes without prompting.
    // code starts at 1, so a failed GetExitCodeProcess counts as a failure. A reg.exe still
    // running after 60 seconds reports STILL_ACTIVE, which is not 0 and also fails.
    std::wstring command = L"reg.exe " + arguments + L" /f";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        Expect(false, "reg.exe did not start");
        return;
    }
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Expect(code == 0, "reg.exe " + Utf8(arguments));
}

void SetLightTheme(const std::wstring &type, const std::wstring &data)
{
    Reg(L"add " + std::wstring(kPersonalize) + L" /v AppsUseLightTheme /t " + type + L" /d " +
        data);
}

void RemoveLightTheme()
{
    // The value is written first so the delete always finds it and exits 0, even when the value
    // was already missing.
    Reg(L"add " + std::wstring(kPersonalize) + L" /v AppsUseLightTheme /t REG_DWORD /d 1");
    Reg(L"delete " + std::wstring(kPersonalize) + L" /v AppsUseLightTheme");
}

void CheckExitCodes()
{
    struct Row
    {
        const char *name;
        std::vector<std::pair<std::wstring, std::wstring>> environment;
        DWORD exit_code;
    };
    // The quit7 row expects exit code 0, so the host's exit code does not follow the value carried
    // by WM_QUIT. The VP_STANDIN_FAIL rows make one start-up step fail and expect 1.
    const Row rows[] = {
        {"closed after the first frame", {{L"VP_STANDIN_AFTER_FRAME", L"close"}}, 0},
        {"loop ended by WM_QUIT carrying 7", {{L"VP_STANDIN_AFTER_FRAME", L"quit7"}}, 0},
        {"engine cannot be made", {{L"VP_STANDIN_FAIL", L"engine"}}, 1},
        {"controller cannot be made", {{L"VP_STANDIN_FAIL", L"controller"}}, 1},
        {"view cannot be made", {{L"VP_STANDIN_FAIL", L"view"}}, 1},
    };
    for (const Row &row : rows) {
        Case(std::string("exit code: ") + row.name, [&] {
            Launch launch;
            launch.environment = row.environment;
            const Outcome outcome = Start(launch);
            Expect(outcome.exit_code == row.exit_code,
                   "exit code " + std::to_string(outcome.exit_code));
            Expect(NeverVisibleBeforeFrame(outcome.log), "hidden before the first frame");
            // A failed start must never show the window or register a plug-in. A normal run must
            // end with the controller destroyed as its last engine call.
            if (row.exit_code == 1) {
                Expect(outcome.log.Index("next_frame_callback") < 0, "never shown");
                Expect(outcome.log.Index("file_chooser_register") < 0, "no plug-in registered");
            } else {
                ExpectControllerDestroyedLast(outcome.log);
            }
        });
    }
}

void CheckProject()
{
    struct Row
    {
        const char *name;
        std::wstring arguments;
        bool elsewhere;
        // A JSON array with each argument's UTF-8 bytes in hex. For example, a "b c" gives "61"
        // and "622063", and U+1F600 becomes the four bytes f09f9880. The unpaired-surrogate row
        // expects an empty middle argument.
        std::string expected_hex;
    };
    const Row rows[] = {
        {"no arguments", L"", false, "[]"},
        {"two, the second quoted", L"a \"b c\"", false, "[\"61\",\"622063\"]"},
        {"accent, CJK, surrogate pair", L"\u00e9 \u6f22 \U0001F600", false,
         "[\"c3a9\",\"e6bca2\",\"f09f9880\"]"},
        {"unpaired surrogate", L"x \xd800 y", false, "[\"78\",\"\",\"79\"]"},
        {"started from another folder", L"a", true, "[\"61\"]"},
    };
    // The data folder is expected beside the program, so the "started from another folder" row,
    // which runs in the Windows directory, still expects paths under the program's folder.
    const std::string data = Utf8(ProgramFolder()) + "data";
    for (const Row &row : rows) {
        Case(std::string("project: ") + row.name, [&] {
            Launch launch;
            launch.arguments = row.arguments;
            if (row.elsewhere) {
                wchar_t windows[MAX_PATH];
                GetWindowsDirectoryW(windows, MAX_PATH);
                launch.working_folder = windows;
            }
            launch.environment = {{L"VP_STANDIN_AFTER_FRAME", L"close"}};
            const Outcome outcome = Start(launch);
            const Log &log = outcome.log;
            const int engine = log.Index("engine_create");
            Expect(outcome.exit_code == 0, "exit code " + std::to_string(outcome.exit_code));
            Expect(log.Value(engine, "assets") == data + "\\app_assets",
                   log.Value(engine, "assets"));
            Expect(log.Value(engine, "icu") == data + "\\icudtl.dat", log.Value(engine, "icu"));
            Expect(log.Value(engine, "module") == data + "\\app.so", log.Value(engine, "module"));
            Expect(log.Value(engine, "entry").empty(), "empty entry name");
            // Switch count, switches and GPU preference are expected to be zero, and the entry
            // name empty.
            Expect(log.Number(engine, "switch_count") == 0 && log.Number(engine, "switches") == 0 &&
                       log.Number(engine, "gpu_preference") == 0,
                   "further options zero");
            Expect(log.Value(engine, "arguments_hex") == row.expected_hex,
                   "arguments " + log.Value(engine, "arguments_hex"));
        });
    }
}

void CheckConsoleAndCom()
{
    Case("console: started from a console", [] {
        Launch launch;
        launch.environment = {{L"VP_STANDIN_AFTER_FRAME", L"close"}};
        const Outcome outcome = Start(launch);
        const int engine = outcome.log.Index("engine_create");
        Expect(outcome.console != nullptr, "the driver has a console");
        // The host records a console window handle, which must equal the driver's own. That shows
        // the host stayed on its parent's console rather than opening one.
        Expect(outcome.log.Number(engine, "console") ==
                   reinterpret_cast<long long>(outcome.console),
               "attached to the driver's console");
        Expect(outcome.log.Index("resync_output") < 0, "no console of its own");
        const long long apartment = outcome.log.Number(engine, "apartment");
        // COM must have initialised with result 0 into a single-threaded apartment, either a plain
        // or a main STA.
        Expect(outcome.log.Number(engine, "com_result") == 0 &&
                   (apartment == APTTYPE_STA || apartment == APTTYPE_MAINSTA),
               "single-threaded apartment");
    });
    Case("console: detached", [] {
        Launch launch;
        launch.console = Console::kDetached;
        launch.environment = {{L"VP_STANDIN_AFTER_FRAME", L"close"}};
        const Outcome outcome = Start(launch);
        Expect(outcome.log.Number(outcome.log.Index("engine_create"), "console") == 0,
               "no console");
        Expect(outcome.log.Index("resync_output") < 0, "no console opened");
    });
    Case("console: detached under a debugger", [] {
        Launch launch;
        launch.console = Console::kDebugger;
        launch.environment = {{L"VP_STANDIN_AFTER_FRAME", L"close"}};
        const Outcome outcome = Start(launch);
        const Log &log = outcome.log;
        const int engine = log.Index("engine_create");
        const int resync = log.Index("resync_output");
        Expect(outcome.exit_code == 0, "exit code " + std::to_string(outcome.exit_code));
        // Under the debugger the host opens a console of its own. It resynchronises its output
        // streams exactly once, before engine_create. Its standard output and error handles must
        // then be character devices, FILE_TYPE_CHAR.
        Expect(log.Count("resync_output") == 1 && resync >= 0 && resync < engine,
               "streams resynchronised once, before the engine starts");
        Expect(log.Number(resync, "console") != 0 && log.Number(engine, "console") != 0,
               "a console of its own");
        Expect(log.Number(engine, "std_output_type") == FILE_TYPE_CHAR &&
                   log.Number(engine, "std_error_type") == FILE_TYPE_CHAR,
               "standard output and error handles on the console");
    });
}

void CheckWindow()
{
    struct Row
    {
        const wchar_t *dpi;
        RECT expected;
    };
    // A 1280x720 window at offset 10, scaled by DPI/96. At 120, the scale 1.25 gives offset 12 and
    // 1600x900, so right is 1612 and bottom is 912. At 144, the scale 1.5 gives offset 15 and
    // 1920x1080.
    const Row rows[] = {
        {L"96", {10, 10, 1290, 730}},
        {L"120", {12, 12, 1612, 912}},
        {L"144", {15, 15, 1935, 1095}},
    };
    for (const Row &row : rows) {
        Case("window at DPI " + Utf8(row.dpi), [&] {
            Launch launch;
            launch.environment = {{L"VP_STANDIN_DPI", row.dpi}};
            RECT seen{};
            // Runs while the host is open. It records the window rectangle for the check after
            // Start and inspects the live class and window styles.
            launch.while_open = [&](HWND window) {
                GetWindowRect(window, &seen);
                wchar_t title[64] = {};
                GetWindowTextW(window, title, 64);
                Expect(std::wstring(title) == L"vitrel_pannex_mobile", "title");
                Expect(GetClassLongPtrW(window, GCL_STYLE) == (CS_HREDRAW | CS_VREDRAW),
                       "class style");
                Expect(GetClassLongPtrW(window, GCLP_HBRBACKGROUND) == 0, "no background brush");
                const LONG style = GetWindowLongW(window, GWL_STYLE);
                Expect((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW, "overlapped window");
                Expect(IsWindowVisible(window) && !IsZoomed(window) && !IsIconic(window),
                       "shown normal after the first frame");
            };
            const Outcome outcome = Start(launch);
            const Log &log = outcome.log;
            const int engine = log.Index("engine_create");
            Expect(RectText(seen) == RectText(row.expected), "rectangle " + RectText(seen));
            Expect(log.Number(log.Index("monitor_dpi"), "nearest_origin") == 1,
                   "DPI of the monitor nearest the origin");
            Expect(log.Value(engine, "title") == "vitrel_pannex_mobile", "title at creation");
            // The style at creation may include WS_CLIPSIBLINGS, but WS_VISIBLE is never accepted,
            // so the window is created hidden.
            Expect(log.Number(engine, "style") ==
                           static_cast<LONG>(WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS) ||
                       log.Number(engine, "style") == static_cast<LONG>(WS_OVERLAPPEDWINDOW),
                   "WS_OVERLAPPEDWINDOW, hidden: " + log.Value(engine, "style"));
            Expect(log.Number(engine, "ex_style") == 0 ||
                       log.Number(engine, "ex_style") == WS_EX_WINDOWEDGE,
                   "no extended style of ours: " + log.Value(engine, "ex_style"));
            Expect(log.Number(engine, "class_style") == (CS_HREDRAW | CS_VREDRAW) &&
                       log.Number(engine, "class_extra") == 0 &&
                       log.Number(engine, "arrow_cursor") == 1 &&
                       log.Number(engine, "brush") == 0 && log.Number(engine, "icon_101") == 1 &&
                       log.Number(engine, "menu") == 0,
                   "window class as registered");
            // The rectangle at creation must already be the final one, so the window is not moved
            // after it is created.
            Expect(log.Value(engine, "rect") == RectText(row.expected),
                   "created at its final place");
            const std::string client = log.Value(engine, "client");
            const int controller = log.Index("controller_create");
            // The controller's width and height must equal the client area at creation, for
            // example [0,0,1280,720] against width 1280 and height 720.
            Expect(client == "[0,0," + log.Value(controller, "width") + "," +
                                 log.Value(controller, "height") + "]",
                   "controller of the client size " + client);
            Expect(NeverVisibleBeforeFrame(log), "hidden until the first frame");
            const int shown = log.Index("after_callback");
            Expect(log.Number(shown, "visible") == 1 && log.Number(shown, "zoomed") == 0 &&
                       log.Number(shown, "iconic") == 0,
                   "shown normal by the first frame");
        });
    }
}

void CheckOpenedOrder()
{
    Case("order of the start of the engine", [] {
        Launch launch;
        launch.environment = {{L"VP_STANDIN_AFTER_FRAME", L"close"}};
        const Outcome outcome = Start(launch);
        const Log &log = outcome.log;
        const int file_registrar = log.Index("get_registrar");
        // The second get_registrar is searched for after the first, so the two requests are told
        // apart by their order.
        const int url_registrar = log.Index("get_registrar", file_registrar + 1);
        const std::vector<int> order = {log.Index("engine_create"),
                                        log.Index("controller_create"),
                                        file_registrar,
                                        log.Index("file_chooser_register"),
                                        url_registrar,
                                        log.Index("url_opener_register"),
                                        log.Index("view_window"),
                                        log.Index("set_next_frame_callback"),
                                        log.Index("force_redraw"),
                                        log.Index("frame"),
                                        log.Index("next_frame_callback")};
        // The first step must be present, and each later index must be strictly greater than the
        // one before. A missing step, -1, therefore breaks the order.
        bool ordered = order.front() >= 0;
        for (size_t index = 1; index < order.size(); ++index) {
            ordered = ordered && order[index] > order[index - 1];
        }
        Expect(ordered, "engine, controller, plug-ins in turn, view, callback, redraw, frame");
        Expect(log.Value(file_registrar, "plugin") == "VpFileChooserPlugin" &&
                   log.Value(url_registrar, "plugin") == "VpUrlOpenerPlugin",
               "registrars asked by plug-in name");
        // Each registrar pointer given out is compared as text with the one its plug-in recorded
        // at registration.
        Expect(log.Value(file_registrar, "registrar") ==
                       log.Value(log.Index("file_chooser_register"), "registrar") &&
                   log.Value(url_registrar, "registrar") ==
                       log.Value(log.Index("url_opener_register"), "registrar"),
               "each plug-in gets its own registrar");
        const int frame = log.Index("frame");
        Expect(log.Number(frame, "view_parent_is_host") == 1, "view is a child of the host window");
        Expect(log.Value(frame, "view_client") == log.Value(frame, "client"),
               "view fills the client area");
        Expect(log.Number(frame, "view_focused") == 1, "view focused");
    });
}

void CheckMessages()
{
    Case("messages reach the engine first, then the window", [] {
        // A dark setting is made first, so the colour change later in the script makes a title-bar
        // attribute call.
        SetLightTheme(L"REG_DWORD", L"0");
        Launch launch;
        launch.environment = {{L"VP_STANDIN_AFTER_FRAME",
                               L"resize,state,activate,state,font,colour,dpi,state,close"}};
        const Outcome outcome = Start(launch);
        const Log &log = outcome.log;
        Expect(outcome.exit_code == 0, "exit code " + std::to_string(outcome.exit_code));
        const int resized = log.Index("state");
        const std::string client = log.Value(resized, "client");
        // After the resize, the view must match the new client area, and that area must differ
        // from the one at the first frame.
        Expect(log.Value(resized, "rect").find(",900,") == std::string::npos &&
                   log.Value(resized, "view") == client &&
                   client != log.Value(log.Index("frame"), "client"),
               "the view follows the client area: " + log.Value(resized, "view") + " " + client);
        const int activated = log.Index("state", resized + 1);
        Expect(log.Number(activated, "view_focused") == 1, "WM_ACTIVATE focuses the view");
        // The first action after the activation's state is the font change. Its message must be
        // followed by reload_fonts before the next action starts.
        const int font = log.Index("action", activated);
        const int font_message = log.Index("message", font);
        const int reload = log.Index("reload_fonts", font_message);
        Expect(log.Number(font_message, "message") == WM_FONTCHANGE && reload >= 0 &&
                   reload < log.Index("action", font_message),
               "WM_FONTCHANGE offered, then the fonts reloaded");
        const int colour_message = log.Index("message", font_message + 1);
        // The attribute call must be the line directly after the colour message, so the host
        // themes the title bar while handling it.
        Expect(log.Number(colour_message, "message") == WM_DWMCOLORIZATIONCOLORCHANGED &&
                   log.Index("dwm_set_window_attribute", colour_message) == colour_message + 1,
               "WM_DWMCOLORIZATIONCOLORCHANGED themes the title bar again");
        const int dpi_message = log.Index("message", colour_message + 1);
        Expect(log.Number(dpi_message, "message") == WM_DPICHANGED, "WM_DPICHANGED offered");
        const int after_dpi = log.Index("state", dpi_message);
        // The window must take exactly the rectangle suggested with WM_DPICHANGED.
        Expect(log.Value(after_dpi, "rect") == "[100,110,1700,1010]",
               "the suggested rectangle exactly: " + log.Value(after_dpi, "rect"));
        // Every offered message must carry the host's window. close keeps the last WM_CLOSE
        // offered.
        int close = -1;
        for (int index = log.Index("message"); index >= 0;
             index = log.Index("message", index + 1)) {
            Expect(log.Number(index, "to_host") == 1, "offered with the host's window");
            if (log.Number(index, "message") == WM_CLOSE) {
                close = index;
            }
        }
        bool destroyed = false;
        // After the last WM_CLOSE, some later message must be WM_DESTROY. Without a WM_CLOSE the
        // loop does not run and the check fails.
        for (int index = log.Index("message", close + 1); close >= 0 && index >= 0;
             index = log.Index("message", index + 1)) {
            destroyed = destroyed || log.Number(index, "message") == WM_DESTROY;
        }
        Expect(destroyed, "WM_CLOSE left to the window destroys it");
        ExpectControllerDestroyedLast(log);
    });
    Case("a message the engine claims is not handled by the window", [] {
        Launch launch;
        // 16 and 5 are WM_CLOSE and WM_SIZE. The claimed close leaves the window open, the claimed
        // resize leaves the view unchanged, and quit7 then ends the loop.
        launch.environment = {{L"VP_STANDIN_CLAIM", L"16,5"},
                              {L"VP_STANDIN_AFTER_FRAME", L"close,resize,state,quit7"}};
        const Outcome outcome = Start(launch);
        const Log &log = outcome.log;
        const int state = log.Index("state");
        Expect(log.Number(state, "exists") == 1 && log.Number(state, "visible") == 1,
               "a claimed WM_CLOSE leaves the window open");
        Expect(log.Value(state, "view") == log.Value(log.Index("frame"), "view_client"),
               "a claimed WM_SIZE leaves the view's size");
        Expect(outcome.exit_code == 0, "exit code " + std::to_string(outcome.exit_code));
        ExpectControllerDestroyedLast(log);
    });
    Case("closed before the first frame", [] {
        Launch launch;
        launch.environment = {{L"VP_STANDIN_NO_FRAME", L"1"}};
        const Outcome outcome = Start(launch);
        const Log &log = outcome.log;
        Expect(outcome.exit_code == 0, "exit code " + std::to_string(outcome.exit_code));
        Expect(log.Index("next_frame_callback") < 0, "the callback never runs");
        // With no frame, the pending next-frame callback must be reported as dropped when the
        // controller is destroyed.
        Expect(log.Number(log.Index("controller_destroy"), "callback_dropped") == 1,
               "the pending callback goes with the controller");
        Expect(NeverVisibleBeforeFrame(log), "never shown");
        ExpectControllerDestroyedLast(log);
    });
}

void CheckTitleBar()
{
    struct Row
    {
        const char *name;
        std::function<void()> set;
        // "1" is expected when applications are set dark (AppsUseLightTheme 0) and "0" when they
        // are light. A missing value or one stored as text gives no call.
        std::string expected; // the value passed, or "" for no call
    };
    const Row rows[] = {
        {"dark applications", [] { SetLightTheme(L"REG_DWORD", L"0"); }, "1"},
        {"light applications", [] { SetLightTheme(L"REG_DWORD", L"1"); }, "0"},
        {"setting missing", [] { RemoveLightTheme(); }, ""},
        {"setting as text", [] { SetLightTheme(L"REG_SZ", L"0"); }, ""},
    };
    for (const Row &row : rows) {
        Case(std::string("title bar: ") + row.name, [&] {
            row.set();
            Launch launch;
            const Outcome outcome = Start(launch);
            const Log &log = outcome.log;
            const int call = log.Index("dwm_set_window_attribute");
            if (row.expected.empty()) {
                Expect(call < 0, "no call");
                return;
            }
            Expect(log.Count("dwm_set_window_attribute") == 1, "one call");
            // The call must target the host window recorded at engine_create, with attribute 20
            // and a 4-byte value equal to the expected text.
            Expect(log.Value(call, "hwnd") == log.Value(log.Index("engine_create"), "host") &&
                       log.Number(call, "attribute") == 20 && log.Number(call, "size") == 4 &&
                       log.Value(call, "value") == row.expected,
                   log.Line(call));
        });
    }
    Case("title bar: setting changed while open", [] {
        SetLightTheme(L"REG_DWORD", L"0");
        Launch launch;
        // While the window is open, the setting switches to light and the colour message is
        // posted. The second attribute call must therefore carry 0.
        launch.while_open = [](HWND window) {
            SetLightTheme(L"REG_DWORD", L"1");
            PostMessageW(window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        };
        const Outcome outcome = Start(launch);
        const Log &log = outcome.log;
        const int first = log.Index("dwm_set_window_attribute");
        const int second = log.Index("dwm_set_window_attribute", first + 1);
        Expect(log.Value(first, "value") == "1" && log.Value(second, "value") == "0",
               "dark, then light after the change");
    });
}

void CheckResources()
{
    Case("resources", [] {
        const std::wstring program = ProgramFolder() + L"vitrel_pannex_mobile.exe";
        // Loaded only as data and image resources, so none of the program's code runs.
        HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        Expect(module != nullptr, "the program loads as data");
        const auto bytes = [&](LPCWSTR name, LPCWSTR type) {
            HRSRC found = FindResourceW(module, name, type);
            if (found == nullptr) {
                return std::string();
            }
            const auto *data = static_cast<const char *>(LockResource(LoadResource(module, found)));
            return std::string(data, SizeofResource(module, found));
        };
        const std::string group = bytes(MAKEINTRESOURCEW(101), RT_GROUP_ICON);
#pragma pack(push, 2)
        // Packing 2 gives the 14-byte icon group entry. The 6-byte header holds the image count at
        // offset 4, so six images make a 90-byte group.
        struct GroupEntry
        {
            BYTE width, height, colours, reserved;
            WORD planes, bits;
            DWORD size;
            WORD id;
        };
#pragma pack(pop)
        const WORD count =
            group.size() >= 6 ? *reinterpret_cast<const WORD *>(group.data() + 4) : 0;
        Expect(count == 6 && group.size() == 6 + count * sizeof(GroupEntry), "six icon images");
        const int sizes[] = {16, 24, 32, 48, 64, 128};
        // The index < 6 bound keeps sizes[] in range when the count is not six.
        for (int index = 0; index < count && index < 6; ++index) {
            const auto *entry =
                reinterpret_cast<const GroupEntry *>(group.data() + 6 + index * sizeof(GroupEntry));
            Expect(entry->width == sizes[index] && entry->height == sizes[index] &&
                       entry->bits == 32,
                   "icon image " + std::to_string(sizes[index]) + " px, 32-bit");
        }
        const std::string manifest = bytes(MAKEINTRESOURCEW(1), RT_MANIFEST);
        for (const char *part : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
                                 "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
            Expect(manifest.find(part) != std::string::npos, std::string("manifest has ") + part);
        }
        FreeLibrary(module);

        // GetFileVersionInfoSizeW returns 0 on failure, which gives an empty vector and fails the
        // check below.
        std::vector<char> version(GetFileVersionInfoSizeW(program.c_str(), nullptr));
        Expect(!version.empty() &&
                   GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(version.size()),
                                       version.data()),
               "version block");
        void *value = nullptr;
        UINT length = 0;
        if (VerQueryValueW(version.data(), L"\\", &value, &length)) {
            const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
            Expect(fixed->dwFileVersionMS == 0x00000003 && fixed->dwFileVersionLS == 0x00060001 &&
                       fixed->dwProductVersionMS == 0x00000003 &&
                       fixed->dwProductVersionLS == 0x00060001,
                   "version numbers 0.3.6.1");
        } else {
            Expect(false, "fixed version");
        }
        const std::pair<const wchar_t *, const wchar_t *> strings[] = {
            {L"FileVersion", L"0.3.6+1"},
            {L"ProductVersion", L"0.3.6+1"},
            {L"FileDescription", L"vitrel_pannex_mobile"},
            {L"InternalName", L"vitrel_pannex_mobile"},
            {L"ProductName", L"vitrel_pannex_mobile"},
            {L"OriginalFilename", L"vitrel_pannex_mobile.exe"},
        };
        for (const auto &[key, expected] : strings) {
            // The string table key is the language 0409 followed by the code page 04e4, which is
            // 1252, as the translation entry checked below must also say.
            const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + key;
            const bool found = VerQueryValueW(version.data(), path.c_str(), &value, &length) != 0;
            Expect(found && std::wstring(static_cast<const wchar_t *>(value)) == expected,
                   "version string " + Utf8(key));
        }
        const bool translation =
            VerQueryValueW(version.data(), L"\\VarFileInfo\\Translation", &value, &length) != 0;
        // The translation entry is one pair of WORDs, 4 bytes: the language, then the code page.
        Expect(translation && length == 4 && static_cast<const WORD *>(value)[0] == 0x0409 &&
                   static_cast<const WORD *>(value)[1] == 1252,
               "translation 0x0409/1252");
    });
}

} // namespace

int wmain()
{
    // Resources are checked first because that check starts no host. The other groups each launch
    // the host and change registry settings as they go.
    CheckResources();
    CheckExitCodes();
    CheckProject();
    CheckConsoleAndCom();
    CheckWindow();
    CheckOpenedOrder();
    CheckMessages();
    CheckTitleBar();
    std::printf("%s: %d failure(s)\n", failures == 0 ? "passed" : "FAILED", failures);
    // Any failed Expect makes the exit code 1.
    return failures == 0 ? 0 : 1;
}
