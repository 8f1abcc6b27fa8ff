// How an answer of the maker's web service reads: its JSON object and its error code.
#include "services/http/maker_answer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

struct AnswerCase
{
    const char *name;
    int status;
    Json given;
    Json body;
    QString error;
};

TEST(MakerAnswer, keepsAnObjectAndReadsItsError)
{
    const Json refusal = {{"error", "revoked"}};
    const AnswerCase cases[] = {
        {"object", 200, {{"state", "connected"}}, {{"state", "connected"}}, u""_s},
        {"error", 403, refusal, refusal, u"revoked"_s},
        {"array", 200, Json::array({1, 2}), Json::object(), u""_s},
        {"text", 200, "bonjour", Json::object(), u""_s},
        {"null", 500, nullptr, Json::object(), u""_s},
        // The service's web server refuses a large file before the service sees it.
        {"bareTooBig", 413, Json::object(), Json::object(), u"too_big"_s},
        {"namedTooBig", 413, {{"error", "bad_media"}}, {{"error", "bad_media"}}, u"bad_media"_s},
        {"errorNotText", 413, {{"error", 7}}, {{"error", 7}}, u"too_big"_s},
        {"errorNotTextOtherStatus", 400, {{"error", 7}}, {{"error", 7}}, u""_s},
    };
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        const MakerAnswer answer(c.status, c.given);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.body);
        EXPECT_EQ(answer.error(), c.error);
        EXPECT_FALSE(answer.cut);
    }
}

TEST(MakerAnswer, noAnswerIsStatusZeroWithAnEmptyBody)
{
    const MakerAnswer &none = MakerAnswer::noAnswer();
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.body, Json::object());
    EXPECT_EQ(none.error(), u""_s);
    EXPECT_FALSE(none.cut);
}

} // namespace
} // namespace vp
