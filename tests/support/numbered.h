#pragma once

#include <string>
#include <string_view>

namespace vp::test {

// `prefix`, then `n` in decimal, then `suffix`: "D" and 3 give "D3". Built by appending, since
// GCC 12 takes the inlined copy of `"D" + std::to_string(n)` for an overlapping, oversized one
// and warns (its bug 105651).
inline std::string numbered(std::string_view prefix, long long n, std::string_view suffix = {})
{
    std::string text(prefix);
    text.append(std::to_string(n)).append(suffix);
    return text;
}

} // namespace vp::test
