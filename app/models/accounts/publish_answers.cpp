/*
 * Turns the service's answers into outcomes the publish sheet acts on. Each answer arrives as an
 * HTTP status, an error code and a body. For an upload, a 200 names the destinations and the job
 * left to follow. Any other status is a refusal, whose text is the client's words or, when
 * MetaPublishRules::uncertain says the post may exist, a warning. job reads one pass of the
 * follow-up into a JobPass.
 */
#include "models/accounts/publish_answers.h"

#include "models/accounts/meta_publish_rules.h"
#include "utils/lenient_json.h"

namespace vp {

namespace {

const QString kError = QStringLiteral("error");

} // namespace

std::optional<qint64> PublishAnswers::maxUpload(const Json &statusBody)
{
    const Json *value = lenient::value(statusBody, "maxUpload");
    // A missing value or a text such as "100" gives none; only a JSON number is turned into a
    // whole count.
    if (!value || !value->is_number()) return std::nullopt;
    return json::numberToInteger<qint64>(*value);
}

PublishTarget PublishAnswers::targetOf(const Json &body, const char *key)
{
    const Json *value = lenient::value(body, key);
    return value ? PublishTarget::fromJson(*value) : PublishTarget{};
}

UploadOutcome PublishAnswers::metaUpload(int status, const QString &error, const Json &body,
                                         bool wholeFileSent, const QString &refusal)
{
    UploadOutcome outcome;
    // Only exactly 200 counts as taken; any other status, including another 2xx, goes down the
    // refusal path.
    if (status == 200) {
        outcome.accepted = true;
        outcome.targets.facebook = targetOf(body, "facebook");
        outcome.targets.instagram = targetOf(body, "instagram");
        outcome.job = MetaPublishRules::jobToFollow(body);
        return outcome;
    }
    // revoked is set on any refusal carrying that code, whichever text is chosen below.
    outcome.revoked = error == QLatin1String("revoked");
    // A Meta refusal leaves every target at "skip"; only the text tells the user what happened.
    outcome.text = MetaPublishRules::uncertain(wholeFileSent, error, status)
                       ? QStringLiteral("La réponse du site s’est perdue : la publication a "
                                        "peut-être été faite. Vérifiez votre Page et votre "
                                        "Instagram avant de republier.")
                       : refusal;
    return outcome;
}

UploadOutcome PublishAnswers::tiktokUpload(int status, const QString &error, const Json &body,
                                           bool wholeFileSent, const QString &refusal)
{
    UploadOutcome outcome;
    if (status == 200) {
        outcome.accepted = true;
        outcome.targets.tiktok = targetOf(body, "tiktok");
        outcome.job = MetaPublishRules::jobToFollow(body);
        return outcome;
    }
    outcome.revoked = error == QLatin1String("revoked");
    // Unlike the Meta case, a TikTok refusal also fills the tiktok target, so its result line
    // fails too. The error code is "uncertain" when the file may have gone, and "request" with the
    // refusal otherwise.
    if (MetaPublishRules::uncertain(wholeFileSent, error, status)) {
        outcome.text = MetaPublishRules::tiktokLostText();
        outcome.targets.tiktok = PublishTarget{kError, QStringLiteral("uncertain"), {}, {}};
    } else {
        outcome.text = refusal;
        outcome.targets.tiktok = PublishTarget{kError, QStringLiteral("request"), refusal, {}};
    }
    return outcome;
}

UploadOutcome PublishAnswers::unreadableFile(const QString &message)
{
    UploadOutcome outcome;
    outcome.text = message;
    // Recorded as a request error, so the TikTok line fails with the same message the form shows.
    outcome.targets.tiktok = PublishTarget{kError, QStringLiteral("request"), message, {}};
    return outcome;
}

JobPass PublishAnswers::job(int status, const Json &body)
{
    JobPass pass;
    if (status == 200) {
        pass.read = true;
        pass.targets.facebook = targetOf(body, "facebook");
        pass.targets.instagram = targetOf(body, "instagram");
        pass.targets.tiktok = targetOf(body, "tiktok");
        pass.finished = lenient::isTrue(body, "done");
    } else if (status == 403 || status == 404) {
        pass.finished = true;
    }
    return pass;
}

} // namespace vp
