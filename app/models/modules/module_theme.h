#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// The theme of the feed-type items: "light" only when stored as exactly that text; anything
// else, or nothing, is "dark", the look those items had before the choice existed.
QString normalizeModuleTheme(const std::optional<QString> &value);
// The same for a value read from an item's JSON (none: absent).
QString normalizeModuleTheme(const Json *value);

} // namespace vp
