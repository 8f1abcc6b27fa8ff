/*
 * Hashes text to a palette index, and colorFor looks that index up in kBadgePalette.
 */
#include "utils/color_for.h"

#include <cstdint>

namespace vp {

int colorIndexFor(const QString &text)
{
    constexpr std::uint64_t modulus = std::uint64_t{1} << 31;
    std::uint64_t hash = 0;
    for (const QChar unit : text) {
        // Taking the value modulo 2^31 keeps 31·hash within 64 bits. For example, "a" gives 97,
        // which is index 7.
        hash = (31 * hash + unit.unicode()) % modulus;
    }
    return static_cast<int>(hash % kBadgePalette.size());
}

QColor colorFor(const QString &text)
{
    return QColor::fromRgba(kBadgePalette[static_cast<std::size_t>(colorIndexFor(text))]);
}

} // namespace vp
