#pragma once

#include "models/playlist_item.h"

namespace vp {

// The two header options of the boards and service modules, kept in an item's `extra` and sent
// to the players as they are: present with the value true when on, absent when off.
inline constexpr const char *kHeaderLogoKey = "headerLogo";
inline constexpr const char *kHeaderClockKey = "headerClock";

// A copy of `item` whose header options are `clock` and `logo`; every other key of `extra` is
// kept as it was. An `extra` that is not an object (never written by this program) starts over.
PlaylistItem withHeaderFlags(const PlaylistItem &item, bool clock, bool logo);

// True only when `item` is given and its `extra` holds the JSON true under `key`: the text
// "true" or the number 1, which a hand-edited file might hold, is not the option switched on.
bool headerFlag(const PlaylistItem *item, const char *key);

} // namespace vp
