#pragma once

#include "models/playlist_item.h"

#include <optional>

namespace vp {

struct ApiKeys;

// Info modules (world clock, day information, birthdays, finance), flat or round.
struct InfoItem
{
    // The four flat base types.
    static bool isInfoModule(const PlaylistItem &item);
    // The base types and their round forms.
    static bool isInfoFamilyModule(const PlaylistItem &item);
    // A copy of the module's settings object (under its settings key); empty when none.
    static Json moduleConfig(const PlaylistItem &item);
};

// The raw type of the flat info module that `rawType` is or is a round form of; nullopt for
// anything else.
std::optional<QString> infoBaseType(const QString &rawType);
QString infoModuleTitle(const QString &rawType);

// A new info module, or `existing` updated with the new settings and duration.
PlaylistItem infoModuleItem(const ApiKeys &keys, const Json &settings, int durationSec,
                            const std::optional<PlaylistItem> &existing, const QString &rawType);

} // namespace vp
