#pragma once

#include <QString>

#include <optional>

namespace vp {

// Material Icons name of the arrow for a direction code that rooms and desks store ("n", "ne", …
// "nw", clockwise from up); nothing for any other text (codes are matched exactly, so "N" is not
// "n") and for no code at all.
std::optional<QString> arrowIcon(const std::optional<QString> &code);

} // namespace vp
