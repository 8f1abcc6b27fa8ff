/*
 * Gives calls that got no answer one shared empty result, and reads the body's error text.
 */
#include "services/http/canva_result.h"

#include "utils/lenient_json.h"

namespace vp {

const CanvaResult &CanvaResult::noAnswer()
{
    static const CanvaResult none;
    return none;
}

QString CanvaResult::error() const
{
    return lenient::text(body, "error").value_or(QString());
}

} // namespace vp
