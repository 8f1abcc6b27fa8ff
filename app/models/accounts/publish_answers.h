#pragma once

#include "models/accounts/publish_target.h"
#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// What became of each destination of a publication.
struct PublishTargets
{
    PublishTarget facebook = {};
    PublishTarget instagram = {};
    PublishTarget tiktok = {};

    bool operator==(const PublishTargets &) const = default;
};

// What the answer to an upload of the publish sheet comes to.
struct UploadOutcome
{
    // The service took the file; else it was refused and `text` says why.
    bool accepted = false;
    // Refused because the link was withdrawn on the network: its saved record goes.
    bool revoked = false;
    // Refused: what the form says when nothing else was sent.
    QString text = {};
    // Taken: the destinations the answer names. Refused for TikTok: its failed line.
    PublishTargets targets = {};
    // Taken: the job left to follow; empty when there is none.
    QString job = {};

    bool operator==(const UploadOutcome &) const = default;
};

// What one answer about a job of the follow-up comes to.
struct JobPass
{
    // The job is over, or can no longer be asked about (403, 404).
    bool finished = false;
    // The answer gave the destinations (a 200): those of its job replace the ones held.
    bool read = false;
    PublishTargets targets = {};

    bool operator==(const JobPass &) const = default;
};

// How the publish sheet reads the answers of the maker's service, each given as its HTTP status
// (0 when none came), its error code and its body. `refusal` is the client's French text of a
// failed answer (MetaApi::message, TikTokApi::message); `wholeFileSent`, whether the upload had
// sent the whole file.
class PublishAnswers
{
  public:
    // The "maxUpload" of a status answer, made whole; none when it is not a number.
    static std::optional<qint64> maxUpload(const Json &statusBody);
    // The destination under `key` ("facebook", "instagram", "tiktok"); skipped when absent.
    static PublishTarget targetOf(const Json &body, const char *key);

    // The upload to Facebook and Instagram.
    static UploadOutcome metaUpload(int status, const QString &error, const Json &body,
                                    bool wholeFileSent, const QString &refusal);
    // The upload to TikTok.
    static UploadOutcome tiktokUpload(int status, const QString &error, const Json &body,
                                      bool wholeFileSent, const QString &refusal);
    // The file could not be read for the upload to TikTok: `message` says why.
    static UploadOutcome unreadableFile(const QString &message);

    // A pass of the follow-up of a job.
    static JobPass job(int status, const Json &body);
};

} // namespace vp
