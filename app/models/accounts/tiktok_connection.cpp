/*
 * Reads, writes and updates the stored TikTok link. fromJson and toJson round-trip the saved
 * record, and withStatus merges a status answer into a copy.
 */
#include "models/accounts/tiktok_connection.h"

#include "utils/lenient_json.h"

namespace vp {

std::optional<TikTokConnection> TikTokConnection::fromJson(const Json &json)
{
    const std::optional<QString> id = lenient::text(json, "id");
    const std::optional<QString> secret = lenient::text(json, "secret");
    if (!id || !secret) return std::nullopt;
    TikTokConnection connection;
    connection.id = *id;
    connection.secret = *secret;
    connection.name = lenient::text(json, "name").value_or(QString());
    // Comparing the optional with false grants the right when the key is missing or not a boolean;
    // only a stored false withholds it.
    connection.canList = lenient::boolean(json, "canList") != false;
    connection.canUpload = lenient::boolean(json, "canUpload") != false;
    return connection;
}

Json TikTokConnection::toJson() const
{
    Json json = Json::object();
    json["id"] = json::text(id);
    json["secret"] = json::text(secret);
    json["name"] = json::text(name);
    json["canList"] = canList;
    json["canUpload"] = canUpload;
    return json;
}

TikTokConnection TikTokConnection::withStatus(const Json &body) const
{
    TikTokConnection updated = *this;
    const QString newName = lenient::text(body, "name").value_or(QString()).trimmed();
    if (!newName.isEmpty()) updated.name = newName;
    // Here a missing right keeps its current value instead of being granted, so a status answer
    // that omits a right leaves it as it was.
    updated.canList = lenient::boolean(body, "canList").value_or(canList);
    updated.canUpload = lenient::boolean(body, "canUpload").value_or(canUpload);
    return updated;
}

} // namespace vp
