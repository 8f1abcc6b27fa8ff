/*
 * Reads and writes one Canva link as JSON, and renames it by returning a copy.
 */
#include "models/accounts/canva_connection.h"

#include "utils/lenient_json.h"

namespace vp {

std::optional<CanvaConnection> CanvaConnection::fromJson(const Json &json)
{
    const std::optional<QString> id = lenient::text(json, "id");
    const std::optional<QString> secret = lenient::text(json, "secret");
    // Both id and secret must be text, or the whole link is refused; a missing name only leaves it
    // empty.
    if (!id || !secret) return std::nullopt;
    return CanvaConnection{*id, *secret, lenient::text(json, "name").value_or(QString())};
}

Json CanvaConnection::toJson() const
{
    Json json = Json::object();
    json["id"] = json::text(id);
    json["secret"] = json::text(secret);
    json["name"] = json::text(name);
    return json;
}

// The original is left unchanged.
CanvaConnection CanvaConnection::withName(const QString &accountName) const
{
    CanvaConnection renamed = *this;
    renamed.name = accountName;
    return renamed;
}

} // namespace vp
