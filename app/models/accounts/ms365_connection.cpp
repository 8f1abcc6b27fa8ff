/*
 * Reads, writes and updates a linked Microsoft 365 organisation record. It also builds and parses
 * the "ms365site:" credential text that ties a room item to that organisation. fromJson and toJson
 * round-trip the saved record, and withStatus merges a status answer into a copy. owns matches
 * mail addresses against the kept domains, and label gives the display text.
 */
#include "models/accounts/ms365_connection.h"

#include "utils/lenient_json.h"

namespace vp {

namespace {

// Shared by credentials and ms365ConnectionIdOf, so the text one writes is exactly what the other
// looks for.
const QLatin1String credentialsPrefix("ms365site:");

// Non-text entries are dropped rather than read as empty: ["a.fr", 3] gives ["a.fr"].
QStringList textEntries(const Json &array)
{
    QStringList texts;
    for (const Json &entry : array) {
        if (entry.is_string()) texts.append(json::toQString(entry.get<std::string>()));
    }
    return texts;
}

} // namespace

std::optional<Ms365Connection> Ms365Connection::fromJson(const Json &json)
{
    const std::optional<QString> id = lenient::text(json, "id");
    const std::optional<QString> secret = lenient::text(json, "secret");
    if (!id || !secret) return std::nullopt;
    Ms365Connection connection{*id, *secret};
    connection.screenKey = lenient::text(json, "screenKey").value_or(QString());
    connection.name = lenient::text(json, "name").value_or(QString());
    // Stored domains are kept in their saved case; only withStatus lowers the case of the domains
    // it brings.
    if (const Json *domains = lenient::value(json, "domains"); domains && domains->is_array()) {
        connection.domains = textEntries(*domains);
    }
    return connection;
}

Json Ms365Connection::toJson() const
{
    Json json = Json::object();
    json["id"] = json::text(id);
    json["secret"] = json::text(secret);
    json["screenKey"] = json::text(screenKey);
    json["name"] = json::text(name);
    Json list = Json::array();
    for (const QString &domain : domains)
        list.push_back(json::text(domain));
    json["domains"] = std::move(list);
    return json;
}

Ms365Connection Ms365Connection::withStatus(const Json &body) const
{
    Ms365Connection updated = *this;
    const QString key = lenient::text(body, "screenKey").value_or(QString());
    if (!key.isEmpty()) updated.screenKey = key;
    const QString newName = lenient::text(body, "name").value_or(QString()).trimmed();
    if (!newName.isEmpty()) updated.name = newName;
    // A non-empty array replaces the whole list, even when none of its entries is text and the
    // list ends up empty.
    if (const Json *list = lenient::value(body, "domains");
        list && list->is_array() && !list->empty()) {
        updated.domains.clear();
        for (const QString &domain : textEntries(*list))
            updated.domains.append(domain.toLower());
    }
    return updated;
}

bool Ms365Connection::owns(const QString &address) const
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at < 0) return false;
    const QString domain = address.mid(at + 1).trimmed().toLower();
    return !domain.isEmpty() && domains.contains(domain);
}

QString Ms365Connection::label() const
{
    const QString firstDomain = domains.isEmpty() ? QString() : domains.first();
    // Example: name "Mairie" with domains ["mairie.fr", "ville.fr"] gives "Mairie (mairie.fr)";
    // only the first domain is shown.
    if (!name.isEmpty() && !firstDomain.isEmpty()) {
        return name + QStringLiteral(" (") + firstDomain + QLatin1Char(')');
    }
    if (!name.isEmpty()) return name;
    if (!firstDomain.isEmpty()) return firstDomain;
    return QStringLiteral("Organisation Microsoft 365");
}

QString Ms365Connection::credentials() const
{
    return credentialsPrefix + id;
}

std::optional<QString> ms365ConnectionIdOf(const std::optional<QString> &credentials)
{
    // Trimmed on both sides, and again after the prefix: " ms365site: abc " yields "abc", while
    // "ms365site:" alone yields none.
    const QString text = credentials.value_or(QString()).trimmed();
    if (!text.startsWith(credentialsPrefix)) return std::nullopt;
    const QString id = text.mid(credentialsPrefix.size()).trimmed();
    if (id.isEmpty()) return std::nullopt;
    return id;
}

} // namespace vp
