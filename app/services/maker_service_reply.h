#pragma once

#include "utils/json_fields.h"

namespace vp {

// What one call of the maker's web service came back with: the HTTP status (0 when no answer
// came) and the answer when it is a JSON object (an empty object for anything else).
struct MakerServiceReply
{
    int status = 0;
    Json body = Json::object();
};

} // namespace vp
