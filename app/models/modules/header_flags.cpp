/*
 * Writes and reads the two header options in an item's extra, counting only a JSON true as on and
 * storing off as an absent key.
 */
#include "models/modules/header_flags.h"

namespace vp {

PlaylistItem withHeaderFlags(const PlaylistItem &item, bool clock, bool logo)
{
    Json extra = item.extra.is_object() ? item.extra : Json::object();
    // Both keys are erased first, so an option switched off leaves no key rather than a false
    // value.
    extra.erase(kHeaderLogoKey);
    extra.erase(kHeaderClockKey);
    if (logo) extra[kHeaderLogoKey] = true;
    if (clock) extra[kHeaderClockKey] = true;
    return item.copyWith({.extra = std::move(extra)});
}

bool headerFlag(const PlaylistItem *item, const char *key)
{
    if (!item || !item->extra.is_object()) return false;
    const auto found = item->extra.find(key);
    return found != item->extra.end() && found->is_boolean() && found->get<bool>();
}

} // namespace vp
