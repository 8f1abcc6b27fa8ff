/*
 * Finds the settings file and turns ApiKeys to and from its JSON text. Both directions walk
 * forEachField, so writing and reading share one key list and one order.
 */
#include "config/api_keys.h"

#include "utils/json_fields.h"

#include <QStandardPaths>

namespace vp {

QString ApiKeys::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/api_keys.json");
}

QByteArray ApiKeys::fileText() const
{
    Json object = Json::object();
    ApiKeys values = *this;
    // A copy, because forEachField is not const while fileText is.
    values.forEachField([&](const char *key, QString &value) { object[key] = json::text(value); });
    const std::string text = object.dump(2) + "\n";
    return QByteArray(text.data(), qsizetype(text.size()));
}

ApiKeys ApiKeys::fromFileText(const QByteArray &text)
{
    const std::optional<Json> parsed = json::parse(text);
    // A text that parses to something other than an object, such as an array, is refused too.
    if (!parsed || !parsed->is_object()) throw UserError(QStringLiteral("JSON invalide"));
    ApiKeys keys;
    keys.forEachField([&](const char *key, QString &value) {
        // A key that is absent or not text keeps its default, so the hosts stay the public
        // endpoints.
        if (auto found = json::optString(*parsed, key)) value = *found;
    });
    return keys;
}

} // namespace vp
