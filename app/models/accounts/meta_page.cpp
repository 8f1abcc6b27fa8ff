/*
 * Reads and writes one Facebook Page as JSON, with fallbacks for a missing name and for the
 * Instagram flag.
 */
#include "models/accounts/meta_page.h"

#include "utils/lenient_json.h"

namespace vp {

std::optional<MetaPage> MetaPage::fromJson(const Json &json)
{
    const std::optional<QString> id = lenient::text(json, "id");
    if (!id) return std::nullopt;
    MetaPage page;
    page.id = *id;
    page.name = lenient::text(json, "name").value_or(QString()).trimmed();
    if (page.name.isEmpty()) page.name = QStringLiteral("Page Facebook");
    page.instagram = lenient::text(json, "instagram").value_or(QString());
    // Either source is enough: "hasInstagram": false with "instagram": "shop" still gives true.
    page.hasInstagram = lenient::isTrue(json, "hasInstagram") || !page.instagram.isEmpty();
    return page;
}

Json MetaPage::toJson() const
{
    Json json = Json::object();
    json["id"] = json::text(id);
    json["name"] = json::text(name);
    json["instagram"] = json::text(instagram);
    // Written as a JSON boolean, which lenient::isTrue reads back.
    json["hasInstagram"] = hasInstagram;
    return json;
}

} // namespace vp
