#pragma once

#include "utils/json_fields.h"

#include <QString>

namespace vp {

// What became of one destination of a publication (Facebook, Instagram or TikTok).
struct PublishTarget
{
    // "skip" (not asked), "done", "error", or a state of a job still running.
    QString state = QStringLiteral("skip");
    QString error;  // the service's short code
    QString detail; // the service's own words
    QString url;    // the published post

    // Anything but an object is the skipped target; an empty state reads as "skip".
    static PublishTarget fromJson(const Json &json);

    bool failed() const { return state == QLatin1String("error"); }
    bool done() const { return state == QLatin1String("done"); }
    bool skipped() const { return state == QLatin1String("skip"); }

    bool operator==(const PublishTarget &) const = default;
};

} // namespace vp
