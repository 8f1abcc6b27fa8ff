// Shared by the stand-in libraries: one JSON line per call, appended to the file named by
// VP_STANDIN_LOG, and the scripting environment variables.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace standin {

// Returns an empty string both when the variable is unset or empty and when its value has 1024 or
// more characters. When the buffer is too small, GetEnvironmentVariableW returns the size it
// needs, counting the terminator, so any length of 1024 or more means the value did not fit.
inline std::wstring Env(const wchar_t *name)
{
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length == 0 || length >= 1024 ? std::wstring() : std::wstring(value, length);
}

// Whether a comma-separated variable holds the token.
inline bool EnvHas(const wchar_t *name, const std::wstring &token)
{
    // Commas are put around both the list and the token so that only whole tokens match. With
    // "16,5", the token "5" is found in ",16,5," but "1" is not.
    const std::wstring list = L"," + Env(name) + L",";
    return list.find(L"," + token + L",") != std::wstring::npos;
}

inline std::string Utf8(const std::wstring &text)
{
    // The first call only measures the output and the second fills a string of exactly that size.
    // An empty input gives size 0 and an empty result.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

inline std::string Hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        // Each byte becomes two lowercase digits, high nibble first, so 0xc3 gives "c3".
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// Builds one JSON object and writes it only in the destructor. A temporary with chained Num/Str
// calls therefore writes exactly one line at the end of its statement. Copying is deleted so that
// a copy's destructor cannot write the line a second time.
class Line
{
  public:
    explicit Line(const char *call) : text_("{\"call\":\"") { text_ += call + std::string("\""); }
    Line(const Line &) = delete;
    Line &operator=(const Line &) = delete;
    ~Line()
    {
        text_ += "}\n";
        // The file is opened in append mode, written and closed for each line, so no handle stays
        // open between calls. When the file cannot be opened, the line is dropped silently.
        FILE *file = _wfopen(Env(L"VP_STANDIN_LOG").c_str(), L"ab");
        if (file != nullptr) {
            fputs(text_.c_str(), file);
            fclose(file);
        }
    }
    Line &Num(const char *key, long long value) { return Raw(key, std::to_string(value)); }
    Line &Str(const char *key, const std::string &utf8)
    {
        std::string quoted = "\"";
        for (char c : utf8) {
            // Only quotes and backslashes get a backslash in front. This is the escaping that
            // Log::Value in the checks undoes.
            if (c == '"' || c == '\\') {
                quoted += '\\';
            }
            quoted += c;
        }
        return Raw(key, quoted + "\"");
    }
    Line &WStr(const char *key, const wchar_t *text)
    {
        // A null pointer is recorded as JSON null rather than an empty string, so readers can tell
        // the two apart.
        return text == nullptr ? Raw(key, "null") : Str(key, Utf8(text));
    }
    Line &Raw(const char *key, const std::string &json)
    {
        // The value is appended as it is, so it must already be valid JSON. Each field starts with
        // a comma, which relies on the constructor having written the "call" field first.
        text_ += ",\"" + std::string(key) + "\":" + json;
        return *this;
    }
    Line &Rect(const char *key, const RECT &rect)
    {
        // Written as [left,top,right,bottom], the same text RectText produces in the checks, so
        // the two compare equal as strings.
        return Raw(key, "[" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                            std::to_string(rect.right) + "," + std::to_string(rect.bottom) + "]");
    }

  private:
    std::string text_;
};

} // namespace standin
