#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace vp {

// Kinds of programme items. The order is the index order that stored data and the add-item
// catalogue rely on: append new kinds before `unknown`, never reorder.
enum class PlaylistItemType {
    image,
    video,
    text,
    clock,
    html,
    weather,
    googleReviews,
    rss,
    sncf,
    sncfArrivals,
    stock,
    calendar,
    youtube,
    funeral,
    countdown,
    qrCode,
    kpi,
    menu,
    traffic,
    horoscope,
    meetingRoom,
    // Kinds this version does not know (round-screen, info and service modules, legal board):
    // the item keeps the wire name it was read with in `rawType`.
    unknown,
};

inline constexpr std::array<PlaylistItemType, 22> allPlaylistItemTypes = {
    PlaylistItemType::image,         PlaylistItemType::video,     PlaylistItemType::text,
    PlaylistItemType::clock,         PlaylistItemType::html,      PlaylistItemType::weather,
    PlaylistItemType::googleReviews, PlaylistItemType::rss,       PlaylistItemType::sncf,
    PlaylistItemType::sncfArrivals,  PlaylistItemType::stock,     PlaylistItemType::calendar,
    PlaylistItemType::youtube,       PlaylistItemType::funeral,   PlaylistItemType::countdown,
    PlaylistItemType::qrCode,        PlaylistItemType::kpi,       PlaylistItemType::menu,
    PlaylistItemType::traffic,       PlaylistItemType::horoscope, PlaylistItemType::meetingRoom,
    PlaylistItemType::unknown,
};

// The text of the JSON key "type" for a kind. `unknown` has no wire name of its own and gives
// "unknown"; items of that kind write their `rawType` instead.
QString wireName(PlaylistItemType type);

// The kind whose wire name is exactly `wire` (case-sensitive); `unknown` for any other text,
// the empty text included.
PlaylistItemType typeFromWire(QStringView wire);

} // namespace vp
