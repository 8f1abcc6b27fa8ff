#pragma once

#include "services/http/http_transport.h"
#include "utils/json_fields.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vp {

// What one call of a lookup client's web service came back with: its status and bytes, or why
// none came. Every HTTP status is an answer, a failed one too; `failure` says why no whole answer
// came, and `status` is then 0, except for a failed answer too large to read, which keeps its
// status and loses its bytes.
struct LookupAnswer
{
    // The HTTP status of the answer; 0 when none came.
    int status = 0;
    HttpFailure failure = HttpFailure::none;
    // The answer's bytes, a failed answer's too when within the size limit.
    QByteArray bytes = {};
    // The Location header of a redirect (a status from 300 to 399), as sent; callers that may
    // follow it decide whether it is safe to.
    QByteArray location = {};
    // The bytes were to be JSON and are not.
    bool unreadable = false;

    // A success status (200 to 299) whose bytes, when read as JSON, were readable.
    bool ok() const;
    // An answer whose status is not a success one.
    bool failedStatus() const;
    // The failure in a few French words, without a final full stop; "erreur réseau" when
    // nothing more precise is known.
    QString description() const;
    // " (code 404)" for a failed status, else empty.
    QString codePart() const;
    // The bytes as JSON. Bytes that do not parse make the answer unreadable and give none.
    std::optional<Json> json();
};

} // namespace vp
