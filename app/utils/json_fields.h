#pragma once

#include "utils/user_error.h"

// Reading and writing the JSON of our records, the same way everywhere:
// - a missing key or a null gives "no value" (the caller's default);
// - any JSON number is accepted where a number is expected: integers take the integer part,
//   clamped to the field's range (1e300, -1e300 and NaN never cause undefined behaviour);
// - any other JSON type fails the whole read with a JsonTypeError naming the key.
// Writers use ordered_json so keys come out in the order they are written, and reals stay reals.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <cmath>
#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vp {

using Json = nlohmann::ordered_json;

// A value of the wrong JSON type under a known key. Its text is a French sentence for the user.
class JsonTypeError : public UserError
{
  public:
    JsonTypeError(std::string key, const char *expected);
    const std::string &key() const { return m_key; }

  private:
    std::string m_key;
};

namespace json {

inline QString toQString(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}
inline std::string toStd(const QString &text)
{
    return text.toStdString();
}

// Integer part of a real, clamped to T's range; NaN gives 0.
template <std::integral T> T clampToInteger(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    // The largest values are compared as reals: above them the conversion itself would be
    // undefined.
    if (truncated <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (truncated >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(truncated);
}

// Integer value of a JSON number (any of nlohmann's three number kinds), clamped to T's range.
template <std::integral T> T numberToInteger(const Json &value)
{
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        if (std::cmp_less(v, std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
        if (std::cmp_greater(v, std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return static_cast<T>(v);
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (std::cmp_greater(v, std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return static_cast<T>(v);
    }
    return clampToInteger<T>(value.get<double>());
}

// The value under key, or nullptr when the key is absent or null. `object` must be an object.
const Json *find(const Json &object, std::string_view key);

// A value found under `key`, neither absent nor null, read as a field's type: JsonTypeError naming
// the key on another JSON type.
QString stringValue(const Json &value, std::string_view key);
bool boolValue(const Json &value, std::string_view key);
double realValue(const Json &value, std::string_view key);
template <std::integral T> T intValue(const Json &value, std::string_view key)
{
    if (!value.is_number()) throw JsonTypeError(std::string(key), "un nombre");
    return numberToInteger<T>(value);
}

std::optional<QString> optString(const Json &object, std::string_view key);
std::optional<bool> optBool(const Json &object, std::string_view key);
std::optional<double> optReal(const Json &object, std::string_view key);
// Nested object or array: nullptr when absent or null, JsonTypeError on another type.
const Json *optObject(const Json &object, std::string_view key);
const Json *optArray(const Json &object, std::string_view key);

template <std::integral T> std::optional<T> optInt(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (!value) return std::nullopt;
    return intValue<T>(*value, key);
}

inline QString string(const Json &object, std::string_view key, const QString &fallback = {})
{
    return optString(object, key).value_or(fallback);
}
inline bool boolean(const Json &object, std::string_view key, bool fallback = false)
{
    return optBool(object, key).value_or(fallback);
}

// Fails with a JsonTypeError naming `what` when `value` is not an object.
const Json &requireObject(const Json &value, std::string_view what);

// Writers: text and optional values as JSON.
inline Json text(const QString &value)
{
    return Json(value.toStdString());
}
template <typename T> Json orNull(const std::optional<T> &value)
{
    if (!value) return nullptr;
    if constexpr (std::is_same_v<T, QString>) {
        return text(*value);
    } else {
        return Json(*value);
    }
}

// Sets `key` of `object` (a null becomes an empty object) to `value`: in its place when the key is
// there, else at the end. Unlike ordered_json's own operator[], the object grows by moving its
// values, never by copying them: a key added to an item that holds a board does not copy the board.
void set(Json &object, const std::string &key, Json value);

// Sets keys of one object in time linear in their number. ordered_json's own operator[] searches
// the whole object at each call, so an item with tens of thousands of keys would cost the square.
// The object must not be changed by other means while the writer is in use.
class ObjectWriter
{
  public:
    // `object` must be an object (a null becomes an empty one); its keys are indexed once.
    explicit ObjectWriter(Json &object);
    // The value under `key`: the existing one, in its place, or a new null at the end.
    Json &operator[](const std::string &key);

  private:
    Json::object_t &m_object;
    std::unordered_map<std::string, std::size_t> m_index;
};

// Called for each element added to an array while parsing, with the number of containers around
// the array (0 for a top-level array), the key it sits under ("" inside an array) and its
// number of elements so far. Returning false stops the parse, which then gives nullopt, so a
// list that is too long is refused before the rest of the text costs any memory.
using ListWatch = std::function<bool(int depth, std::string_view key, std::size_t count)>;

struct ParseLimits
{
    // Containers open at once; a hostile file must not exhaust the stack of whatever walks the
    // result.
    int maxDepth = 256;
    ListWatch watchList{};
};

// Parses outside input without throwing: nullopt for invalid JSON or beyond the limits. Time and
// memory stay linear in the size of the text, whatever the number of keys of an object; of
// repeated keys the first position and the last value are kept.
std::optional<Json> parse(QByteArrayView bytes, const ParseLimits &limits);
inline std::optional<Json> parse(QByteArrayView bytes, int maxDepth = 256)
{
    return parse(bytes, ParseLimits{.maxDepth = maxDepth});
}

} // namespace json
} // namespace vp
