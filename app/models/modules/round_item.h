#pragma once

#include "models/playlist_item.h"

namespace vp {

struct ApiKeys;

// Modules drawn for the round screen: items of kind `unknown` whose settings live under the
// "round" entry of `extra`.
struct RoundItem
{
    static bool isRoundModule(const PlaylistItem &item);
    static bool isRoundWeather(const PlaylistItem &item);
    static bool isRoundClock(const PlaylistItem &item);
    // A copy of the "round" settings object; empty when there is none.
    static Json roundConfig(const PlaylistItem &item);

    // The fourteen round raw types, in the order the module list shows them.
    static const QStringList &rawTypes();
};

bool isRoundRawType(const QString &rawType);
QString roundModuleTitle(const QString &rawType);

// Images, videos and round modules are drawn right on a round screen; nothing else is.
bool fitsRoundScreen(const PlaylistItem &item);

// A new round module; the modules that fetch data get the player's service key in their settings.
PlaylistItem roundItem(const ApiKeys &keys, const Json &settings, int durationSec,
                       const QString &id, const QString &rawType);

// An item of kind `unknown` for a module: the raw type, the duration and the settings entries.
PlaylistItem moduleItem(const QString &id, const QString &rawType, int durationSec, Json extra);

// Copy of the object under `key` of `extra`, or an empty object when it is not an object.
Json extraObject(const PlaylistItem &item, const std::string &key);

} // namespace vp
