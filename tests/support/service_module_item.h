#pragma once

#include "models/modules/round_item.h"
#include "models/modules/service_item.h"

namespace vp::test {

// A stored service module as the editor hands it to its dialog: `settings` (JSON text) exactly as
// written under the settings key of `rawType`, beside the other keys of `extra` (JSON text), with
// a duration of 120.
inline PlaylistItem serviceModule(const QString &rawType, const char *settings,
                                  const char *extra = "{}",
                                  const QString &id = QStringLiteral("m1"))
{
    Json all = Json::parse(extra);
    all[json::toStd(serviceConfigKey(rawType))] = Json::parse(settings);
    return moduleItem(id, rawType, 120, std::move(all));
}

} // namespace vp::test
