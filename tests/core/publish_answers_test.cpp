// How the publish sheet reads the service's answers, as plain values: the size limit of a status
// answer, the uploads to Facebook and Instagram and to TikTok (taken, refused, lost, revoked), a
// file that could not be read, and each pass of the follow-up of a job.
#include "models/accounts/publish_answers.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// After an answer is lost, the Meta text warns that the post may already be live. The TikTok text
// warns that the video may already be sent.
const QString kMetaLost = u"La réponse du site s’est perdue : la publication a peut-être été "
                          "faite. Vérifiez votre Page et votre Instagram avant de republier."_s;
const QString kTikTokLost = u"La réponse du site s’est perdue : la vidéo est peut-être partie. "
                            "Regardez vos notifications TikTok avant de la renvoyer."_s;
const QString kRefusal = u"Refusé par le site."_s;

// The helper fills a target's state, error and detail, leaving the fourth value empty. The
// Facebook case fills that fourth value with the post's link.
PublishTarget target(const char *state, const char *error = "", const QString &detail = {})
{
    return PublishTarget{QString::fromLatin1(state), QString::fromLatin1(error), detail, {}};
}

// Only a JSON number counts as a limit, and it is turned into whole bytes, so 1.5e6 becomes
// 1500000. A string, a null, a missing key or a non-object body gives no limit.
TEST(PublishAnswers, theSizeLimitIsAWholeNumberWhenGiven)
{
    const std::pair<Json, std::optional<qint64>> cases[] = {
        {{{"maxUpload", 104857600}}, 104857600}, {{{"maxUpload", 1.5e6}}, 1500000},
        {{{"maxUpload", "100"}}, std::nullopt},  {{{"maxUpload", nullptr}}, std::nullopt},
        {Json::object(), std::nullopt},          {Json::array(), std::nullopt},
    };
    for (const auto &[body, limit] : cases) {
        EXPECT_EQ(PublishAnswers::maxUpload(body), limit) << body.dump();
    }
}

TEST(PublishAnswers, uploadsReadAsTakenOrRefused)
{
    struct Case
    {
        const char *name;
        bool tiktok;
        int status;
        const char *error;
        Json body;
        bool wholeFileSent;
        UploadOutcome expected;
    };
    // The targets come out in the order Facebook, Instagram, TikTok. Facebook's link is kept, and
    // the job id is kept because the body has no "done".
    const Json metaTaken = {{"facebook", {{"state", "done"}, {"url", "https://fb.example/p"}}},
                            {"instagram", {{"state", "processing"}}},
                            {"job", "mj"}};
    // A "done": true body drops the job id even though one is given. A status of 0 or 502 after
    // the whole file is read as a lost answer, but a status of 0 during the file is read as a
    // refusal. A Meta refusal leaves the targets empty, while TikTok's fills its own target. A 403
    // with "revoked" sets the revoked flag whether or not the file was sent whole.
    const Case cases[] = {
        {"Meta taken, a job left",
         false,
         200,
         "",
         metaTaken,
         true,
         {true,
          false,
          {},
          {PublishTarget{u"done"_s, {}, {}, u"https://fb.example/p"_s}, target("processing"), {}},
          u"mj"_s}},
        {"Meta taken and done: no job", false, 200, "",
         Json{{"facebook", {{"state", "done"}}}, {"done", true}, {"job", "mj"}}, true,
         UploadOutcome{true, false, {}, {target("done"), {}, {}}, {}}},
        {"Meta refused", false, 400, "bad_media", Json::object(), true,
         UploadOutcome{false, false, kRefusal}},
        {"Meta revoked", false, 403, "revoked", Json::object(), true,
         UploadOutcome{false, true, kRefusal}},
        {"Meta answer lost after the whole file", false, 0, "", Json::object(), true,
         UploadOutcome{false, false, kMetaLost}},
        {"Meta failure of the site after the whole file", false, 502, "", Json::object(), true,
         UploadOutcome{false, false, kMetaLost}},
        {"Meta answer lost during the file", false, 0, "", Json::object(), false,
         UploadOutcome{false, false, kRefusal}},
        {"TikTok taken", true, 200, "", Json{{"tiktok", {{"state", "processing"}}}, {"job", "tj"}},
         true, UploadOutcome{true, false, {}, {{}, {}, target("processing")}, u"tj"_s}},
        {"TikTok refused", true, 429, "rate_limited", Json::object(), true,
         UploadOutcome{false, false, kRefusal, {{}, {}, target("error", "request", kRefusal)}}},
        {"TikTok revoked", true, 403, "revoked", Json::object(), false,
         UploadOutcome{false, true, kRefusal, {{}, {}, target("error", "request", kRefusal)}}},
        {"TikTok answer lost", true, 0, "", Json::object(), true,
         UploadOutcome{false, false, kTikTokLost, {{}, {}, target("error", "uncertain")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = QString::fromLatin1(c.error);
        const UploadOutcome outcome =
            c.tiktok
                ? PublishAnswers::tiktokUpload(c.status, error, c.body, c.wholeFileSent, kRefusal)
                : PublishAnswers::metaUpload(c.status, error, c.body, c.wholeFileSent, kRefusal);
        EXPECT_EQ(outcome.accepted, c.expected.accepted);
        EXPECT_EQ(outcome.revoked, c.expected.revoked);
        EXPECT_EQ(outcome.text, c.expected.text);
        EXPECT_EQ(outcome.targets, c.expected.targets);
        EXPECT_EQ(outcome.job, c.expected.job);
    }

    // An unreadable file is refused. Its text appears both as the message and as the detail of a
    // TikTok target in the "request" error.
    const UploadOutcome unreadable = PublishAnswers::unreadableFile(u"Fichier illisible."_s);
    EXPECT_EQ(unreadable,
              (UploadOutcome{false,
                             false,
                             u"Fichier illisible."_s,
                             {{}, {}, target("error", "request", u"Fichier illisible."_s)}}));
}

// The first flag ends the job and the second marks the answer as read. Only a 200 is read: "done"
// must be the boolean true to end the job, so "yes" does not. A 403 or 404 ends the job unread,
// and a 500 or 0 leaves it running, with the body ignored even when it holds targets.
TEST(PublishAnswers, aJobPassReadsA200AndEndsOnAJobThatCannotBeAsked)
{
    struct Case
    {
        int status;
        Json body;
        JobPass expected;
    };
    const Json running = {{"facebook", {{"state", "done"}}},
                          {"instagram", {{"state", "processing"}}},
                          {"tiktok", {{"state", "processing"}}}};
    Json over = running;
    over["done"] = true;
    const Case cases[] = {
        {200, running, {false, true, {target("done"), target("processing"), target("processing")}}},
        {200, over, {true, true, {target("done"), target("processing"), target("processing")}}},
        {200, Json{{"done", "yes"}}, {false, true, {}}},
        {403, Json{{"error", "revoked"}}, {true, false, {}}},
        {404, Json::object(), {true, false, {}}},
        {500, running, {false, false, {}}},
        {0, Json::object(), {false, false, {}}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PublishAnswers::job(c.status, c.body), c.expected)
            << c.status << " " << c.body.dump();
    }
}

} // namespace
} // namespace vp
