#pragma once

#include "utils/json_fields.h"

#include <QByteArrayView>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vp::json {

// The keys of the containers around a value, outermost first, "" for an element of an array;
// the top-level container has none.
using KeyPath = std::span<const std::string>;

// What a share of what a parse keeps is for: a key of an object with the room of its value, a
// value under a key, or an element of an array with its room in the array.
enum class KeptPart { key, member, element };

// What a parse keeps of outside input, beyond ParseLimits: so that a text of tens of megabytes
// costs memory only for what the caller reads.
struct ParseFilter
{
    // Called for each key of an object, with the path of that object. Returning false drops the
    // key and its whole value as they are read.
    std::function<bool(KeyPath path, std::string_view key)> keepKey{};
    // Called for each element of an array as it starts, with the path of that array (its own key
    // last) and the element's type. Returning false drops the element and its whole value as
    // they are read; the next element takes its place.
    std::function<bool(KeyPath path, Json::value_t type)> keepElement{};
    // Called for each text value kept, with the path of its container; it may shorten the text
    // before it is kept.
    std::function<void(KeyPath path, std::string &text)> boundText{};
    // Called each time what the parse keeps has grown by another MiB, with an estimate of its
    // bytes in memory. Returning false stops the parse, which then gives nullopt.
    std::function<bool(std::size_t bytes)> watchMemory{};
    // Called for each value and key kept, with the path of its container, its share of that
    // estimate and what that share is for, so that a part of the document can be held to a share
    // of its own. Returning false stops the parse, which then gives nullopt.
    std::function<bool(KeyPath path, std::size_t bytes, KeptPart part)> watchKept{};
    // Called for each new key of an object kept, as ParseLimits::watchList is for each element of
    // an array (a repeated key is not counted again): an object of too many keys is refused as a
    // list is.
    ListWatch watchObject{};
};

// Gives the next bytes of a text, at most `room` of them, into `into`; 0 at its end.
using ReadBytes = std::function<qsizetype(char *into, qsizetype room)>;

// parse(), keeping only what `filter` lets through.
std::optional<Json> parse(QByteArrayView bytes, const ParseLimits &limits,
                          const ParseFilter &filter);

// The same, reading the text from `read` a block at a time: a text of tens of megabytes is never
// whole in memory, only what is kept of it.
std::optional<Json> parse(const ReadBytes &read, const ParseLimits &limits,
                          const ParseFilter &filter);

} // namespace vp::json
