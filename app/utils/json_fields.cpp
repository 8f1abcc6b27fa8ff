#include "utils/json_fields.h"

namespace vp {

JsonTypeError::JsonTypeError(std::string key, const char *expected)
    : UserError(QString::fromStdString("Donnée invalide : la valeur de « " + key + " » devrait être " +
                                       expected + ".")),
      m_key(std::move(key))
{}

namespace json {

const Json *find(const Json &object, std::string_view key)
{
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

std::optional<QString> optString(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) throw JsonTypeError(std::string(key), "un texte");
    return toQString(value->get_ref<const std::string &>());
}

std::optional<bool> optBool(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) throw JsonTypeError(std::string(key), "vrai ou faux");
    return value->get<bool>();
}

std::optional<double> optReal(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (!value) return std::nullopt;
    if (!value->is_number()) throw JsonTypeError(std::string(key), "un nombre");
    return value->get<double>();
}

const Json *optObject(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (value && !value->is_object()) throw JsonTypeError(std::string(key), "un objet");
    return value;
}

const Json *optArray(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (value && !value->is_array()) throw JsonTypeError(std::string(key), "une liste");
    return value;
}

const Json &requireObject(const Json &value, std::string_view what)
{
    if (!value.is_object()) throw JsonTypeError(std::string(what), "un objet");
    return value;
}

std::optional<Json> parse(QByteArrayView bytes, int maxDepth)
{
    // Count the nesting outside strings before handing the text to the parser.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return std::nullopt;
        } else if (c == ']' || c == '}')
            --depth;
    }
    Json result = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (result.is_discarded()) return std::nullopt;
    return result;
}

} // namespace json
} // namespace vp
