#pragma once

#include "services/http/maker_service_reply.h"

#include <QString>

namespace vp {

// The answer of one call of the Canva client: as MetaResult, without the rule that turns a 413
// into "too_big" (the Canva calls send no files).
struct CanvaResult
{
    int status = 0;
    Json body = Json::object();
    // See MakerServiceReply::cut.
    bool cut = false;

    CanvaResult() = default;
    explicit CanvaResult(MakerServiceReply reply)
        : status(reply.status), body(std::move(reply.body)), cut(reply.cut)
    {}

    static const CanvaResult &noAnswer();

    // The body's "error" text, else empty.
    QString error() const;
};

} // namespace vp
