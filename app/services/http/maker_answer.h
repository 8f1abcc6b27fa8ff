#pragma once

#include "utils/json_fields.h"

#include <QString>

namespace vp {

// What one call of the maker's web service came back with: its HTTP status and its JSON object.
// Every HTTP status is an answer, a failed one too. Status 0 means that no whole answer came (no
// connection, time-out, TLS, a dropped client, an address refused before sending): the body is
// then empty. A failed answer too large to read keeps its status and loses its body. The clients
// turn a failed answer into French text themselves.
struct MakerAnswer
{
    // The HTTP status of the answer; 0 when none came.
    int status = 0;
    // The answer when it is a JSON object (an empty object for anything else).
    Json body = Json::object();
    // A success answer longer than the clients read: it counts as no answer (status 0), since
    // what it held is lost, but it did come, and the user is told so.
    bool cut = false;

    MakerAnswer() = default;
    // A body that is not an object reads as an empty one.
    MakerAnswer(int answerStatus, Json answerBody);

    // The one answer of every transport failure.
    static const MakerAnswer &noAnswer();

    // The body's "error" text; "too_big" for a 413 without one (the service's web server refuses
    // a large file before the service sees it).
    QString error() const;
};

} // namespace vp
