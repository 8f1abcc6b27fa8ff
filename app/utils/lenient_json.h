#pragma once

// Readers for what the maker's web service answers and for the connection records kept from
// it: a value of an unexpected type is treated as absent instead of failing the whole read,
// since the service decides its own forms.

#include "utils/json_fields.h"

#include <QString>

#include <optional>
#include <string_view>

namespace vp::lenient {

// The text under `key` of an object; none when `json` is not an object, the key is absent or
// its value is not a text.
std::optional<QString> text(const Json &json, std::string_view key);
// The value under `key` when it is exactly true.
bool isTrue(const Json &json, std::string_view key);
// The boolean under `key`; none when absent or of another type.
std::optional<bool> boolean(const Json &json, std::string_view key);
// The value under `key` of an object, or nullptr.
const Json *value(const Json &json, std::string_view key);

} // namespace vp::lenient
