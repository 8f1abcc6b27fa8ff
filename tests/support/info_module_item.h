#pragma once

#include "config/api_keys.h"
#include "models/modules/info_item.h"
#include "models/modules/round_item.h"

namespace vp::test {

// A stored info module as the editor hands it to its dialog: `settings` (JSON text) under the
// settings key of `rawType`, beside the other keys of `extra` (JSON text), with a duration of 40.
inline PlaylistItem infoModule(const QString &rawType, const char *settings,
                               const char *extra = "{}", const QString &id = QStringLiteral("m1"))
{
    PlaylistItem item = moduleItem(id, rawType, 40, Json::parse(extra));
    return infoModuleItem(ApiKeys{}, Json::parse(settings), 40, item, rawType);
}

} // namespace vp::test
