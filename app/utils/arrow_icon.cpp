/*
 * Maps a stored direction code to an arrow icon name by a linear scan of the eight code and name
 * pairs.
 */
#include "utils/arrow_icon.h"

#include <array>
#include <utility>

namespace vp {

namespace {

constexpr std::array<std::pair<const char *, const char *>, 8> kArrows = {{
    {"n", "north"},
    {"ne", "north_east"},
    {"e", "east"},
    {"se", "south_east"},
    {"s", "south"},
    {"sw", "south_west"},
    {"w", "west"},
    {"nw", "north_west"},
}};

} // namespace

std::optional<QString> arrowIcon(const std::optional<QString> &code)
{
    if (!code) return std::nullopt;
    for (const auto &[arrow, icon] : kArrows) {
        // The code is compared as Latin-1 text, so the match is exact and case-sensitive.
        if (*code == QLatin1String(arrow)) return QString::fromLatin1(icon);
    }
    return std::nullopt;
}

} // namespace vp
