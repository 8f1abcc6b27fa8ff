#pragma once

#include "models/accounts/meta_page.h"
#include "services/http/maker_service_reply.h"

#include <QList>
#include <QString>

namespace vp {

// The answer of one call of the Facebook/Instagram and TikTok clients. Every HTTP status is an
// answer; status 0 means that none came.
struct MetaResult
{
    int status = 0;
    Json body = Json::object();
    // See MakerServiceReply::cut.
    bool cut = false;

    MetaResult() = default;
    explicit MetaResult(MakerServiceReply reply)
        : status(reply.status), body(std::move(reply.body)), cut(reply.cut)
    {}
    MetaResult(int answerStatus, Json answerBody);

    // The one result of every transport failure.
    static const MetaResult &noAnswer();

    // The body's "error" text; "too_big" for a 413 without one (the service's web server
    // refuses a large file before the service sees it).
    QString error() const;
    // The Pages of a status answer, in its order; entries that are not Pages are left out.
    QList<MetaPage> pages() const;
};

} // namespace vp
