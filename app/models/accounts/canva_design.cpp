/*
 * Reads one Canva design from the service's JSON. Only the id is required; each other field falls
 * back to a default instead of refusing the design.
 */
#include "models/accounts/canva_design.h"

#include "utils/lenient_json.h"

namespace vp {

namespace {

long long wholeNumber(const Json &json, std::string_view key)
{
    // A missing key or a non-number, including a numeric text like "1080", yields 0; a number goes
    // through json::numberToInteger.
    const Json *value = lenient::value(json, key);
    if (!value || !value->is_number()) return 0;
    return json::numberToInteger<long long>(*value);
}

} // namespace

std::optional<CanvaDesign> CanvaDesign::fromJson(const Json &json)
{
    const std::optional<QString> id = lenient::text(json, "id");
    if (!id) return std::nullopt;
    CanvaDesign design;
    design.id = *id;
    design.title = lenient::text(json, "title").value_or(QString()).trimmed();
    // Trimming comes first, so a title of only spaces also becomes "Sans titre".
    if (design.title.isEmpty()) design.title = QStringLiteral("Sans titre");
    design.thumbnail = lenient::text(json, "thumbnail").value_or(QString());
    design.width = wholeNumber(json, "width");
    design.height = wholeNumber(json, "height");
    design.pages = wholeNumber(json, "pages");
    design.updatedAt = wholeNumber(json, "updatedAt");
    return design;
}

} // namespace vp
