/*
 * Reads single values from an object leniently: each reader finds the key through json::find,
 * where absent and null are alike, and gives none instead of throwing when the value is missing or
 * of another type.
 */
#include "utils/lenient_json.h"

namespace vp::lenient {

const Json *value(const Json &json, std::string_view key)
{
    return json.is_object() ? json::find(json, key) : nullptr;
}

std::optional<QString> text(const Json &json, std::string_view key)
{
    const Json *found = value(json, key);
    if (!found || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

bool isTrue(const Json &json, std::string_view key)
{
    // A nullopt compares unequal to true, so only a real JSON true counts.
    return boolean(json, key) == true;
}

std::optional<bool> boolean(const Json &json, std::string_view key)
{
    const Json *found = value(json, key);
    if (!found || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
}

} // namespace vp::lenient
