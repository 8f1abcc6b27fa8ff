#pragma once

#include "models/playlist_item.h"

#include <functional>

namespace vp::test {

// An item of `type` with the fields that `fill` sets.
inline PlaylistItem itemOfKind(PlaylistItemType type,
                               const std::function<void(PlaylistItem &)> &fill = {})
{
    PlaylistItem item;
    item.id = QStringLiteral("item-1");
    item.type = type;
    if (fill) fill(item);
    return item;
}

// A module of kind unknown; `settings` (JSON text) sits under `key` of `extra` when a key is given.
inline PlaylistItem moduleWith(const char *rawType, const char *key = nullptr,
                               const char *settings = "{}")
{
    PlaylistItem item = itemOfKind(PlaylistItemType::unknown);
    item.rawType = QString::fromUtf8(rawType);
    if (key) item.extra[key] = Json::parse(settings);
    return item;
}

} // namespace vp::test
