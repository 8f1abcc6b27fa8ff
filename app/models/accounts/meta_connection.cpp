/*
 * Converts a Meta link to and from JSON, and swaps its chosen Page by returning a new link.
 */
#include "models/accounts/meta_connection.h"

#include "utils/lenient_json.h"

namespace vp {

std::optional<MetaConnection> MetaConnection::fromJson(const Json &json)
{
    const std::optional<QString> id = lenient::text(json, "id");
    const std::optional<QString> secret = lenient::text(json, "secret");
    if (!id || !secret) return std::nullopt;
    MetaConnection connection{*id, *secret, std::nullopt};
    // A "page" that is present but does not read leaves the Page unset, without refusing the whole
    // link.
    if (const Json *page = lenient::value(json, "page"))
        connection.page = MetaPage::fromJson(*page);
    return connection;
}

Json MetaConnection::toJson() const
{
    Json json = Json::object();
    json["id"] = json::text(id);
    json["secret"] = json::text(secret);
    // Without a Page the key is left out, and fromJson reads that back as none.
    if (page) json["page"] = page->toJson();
    return json;
}

// A new link with the same id and secret; this one is unchanged.
MetaConnection MetaConnection::withPage(std::optional<MetaPage> chosen) const
{
    return {id, secret, std::move(chosen)};
}

} // namespace vp
