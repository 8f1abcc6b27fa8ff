#pragma once

#include <array>

namespace vp {

// The kinds after photos and videos that have a wire type of their own, in stored order. Both
// `PlaylistItemType` and the table's `KindId` are spelled from this one list.
#define VP_SLIDE_ITEM_TYPES(X)                                                                     \
    X(text)                                                                                        \
    X(clock)                                                                                       \
    X(html)                                                                                        \
    X(weather)                                                                                     \
    X(googleReviews)                                                                               \
    X(rss)                                                                                         \
    X(sncf)                                                                                        \
    X(sncfArrivals)                                                                                \
    X(stock)                                                                                       \
    X(calendar)                                                                                    \
    X(youtube)                                                                                     \
    X(funeral)                                                                                     \
    X(countdown)                                                                                   \
    X(qrCode)                                                                                      \
    X(kpi)                                                                                         \
    X(menu)                                                                                        \
    X(traffic)                                                                                     \
    X(horoscope)                                                                                   \
    X(meetingRoom)

// Kinds of programme items. The order is the index order that stored data and the add-item
// catalogue rely on: append new kinds before `unknown`, never reorder.
// clang-format off
enum class PlaylistItemType {
    image,
    video,
#define VP_ENUMERATOR(name) name,
    VP_SLIDE_ITEM_TYPES(VP_ENUMERATOR)
#undef VP_ENUMERATOR
    // Kinds this version does not know (round-screen, info and service modules, legal board):
    // the item keeps the wire name it was read with in `rawType`.
    unknown,
};

inline constexpr std::array allPlaylistItemTypes = {
    PlaylistItemType::image,
    PlaylistItemType::video,
#define VP_TYPE_VALUE(name) PlaylistItemType::name,
    VP_SLIDE_ITEM_TYPES(VP_TYPE_VALUE)
#undef VP_TYPE_VALUE
    PlaylistItemType::unknown,
};
// clang-format on

} // namespace vp
