#pragma once

#include "utils/json_fields.h"

namespace vp {

// What one call of the maker's web service came back with: the HTTP status (0 when no whole
// answer came) and the answer when it is a JSON object (an empty object for anything else).
struct MakerServiceReply
{
    int status = 0;
    Json body = Json::object();
    // A success answer longer than the client reads: it counts as no answer (status 0), since
    // what it held is lost, but it did come, and the user is told so.
    bool cut = false;
};

} // namespace vp
