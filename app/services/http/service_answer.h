#pragma once

#include "services/http/http_transport.h"
#include "utils/json_fields.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vp {

// What one call of a web service came back with. Every HTTP status is an answer, a failed one
// too; `failure` says why no whole answer came, and `status` is then 0, except for a failed
// answer too large to read, which keeps its status and loses its body.
//
// The clients of the maker's web service read the JSON object of the answer (`body`) and turn a
// failed one into French text themselves; the lookup clients read its bytes and say why it
// failed with description().
struct ServiceAnswer
{
    // The HTTP status of the answer; 0 when none came.
    int status = 0;
    // The answer when it is a JSON object (an empty object for anything else), as the maker's web
    // service's clients read it.
    Json body = Json::object();
    // A success answer longer than the maker's service's clients read: it counts as no answer
    // (status 0), since what it held is lost, but it did come, and the user is told so.
    bool cut = false;
    HttpFailure failure = HttpFailure::none;
    // The answer's bytes as the lookup clients read them, a failed answer's too when within the
    // size limit.
    QByteArray bytes = {};
    // The Location header of a redirect (a status from 300 to 399), as sent; callers that may
    // follow it decide whether it is safe to.
    QByteArray location = {};
    // The bytes were to be JSON and are not.
    bool unreadable = false;

    ServiceAnswer() = default;
    // An answer of the maker's service; a body that is not an object reads as an empty one.
    ServiceAnswer(int answerStatus, Json answerBody);

    // The one answer of every transport failure of the maker's service.
    static const ServiceAnswer &noAnswer();

    // The body's "error" text; "too_big" for a 413 without one (the service's web server refuses
    // a large file before the service sees it).
    QString error() const;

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
