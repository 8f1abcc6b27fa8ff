/*
 * Reads one destination's result from a service answer, giving each missing text field an empty
 * value.
 */
#include "models/accounts/publish_target.h"

#include "utils/lenient_json.h"

namespace vp {

PublishTarget PublishTarget::fromJson(const Json &json)
{
    // A null, array, number or text value gives the default target, whose state is "skip".
    if (!json.is_object()) return {};
    PublishTarget target;
    target.state = lenient::text(json, "state").value_or(QString());
    if (target.state.isEmpty()) target.state = QStringLiteral("skip");
    target.error = lenient::text(json, "error").value_or(QString());
    target.detail = lenient::text(json, "detail").value_or(QString());
    target.url = lenient::text(json, "url").value_or(QString());
    return target;
}

} // namespace vp
