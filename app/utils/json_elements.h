#pragma once

#include "utils/json_fields.h"

#include <functional>

namespace vp::json {

// Called with each element of a top-level array once it is whole; the element is dropped after
// the call. Returning false stops the parse, which then gives nullopt.
using ElementSink = std::function<bool(Json &element)>;

// Parses as parse() does, except that the elements of a top-level array go to `sink` one at a
// time instead of being kept, so that a long list is never held whole: the array comes out empty.
// Any other document comes out whole, and the sink is not called.
std::optional<Json> parseElements(QByteArrayView bytes, const ElementSink &sink,
                                  int maxDepth = 256);

} // namespace vp::json
