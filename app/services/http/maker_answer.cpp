/*
 * Builds service answers that keep only object bodies and reads their error code.
 */
#include "services/http/maker_answer.h"

#include "utils/lenient_json.h"

namespace vp {

MakerAnswer::MakerAnswer(int answerStatus, Json answerBody) : status(answerStatus)
{
    if (answerBody.is_object()) body = std::move(answerBody);
}

const MakerAnswer &MakerAnswer::noAnswer()
{
    static const MakerAnswer none;
    return none;
}

QString MakerAnswer::error() const
{
    if (const std::optional<QString> code = lenient::text(body, "error")) return *code;
    // A 413 with no "error" text gives too_big; any other status gives empty text.
    return status == 413 ? QStringLiteral("too_big") : QString();
}

} // namespace vp
