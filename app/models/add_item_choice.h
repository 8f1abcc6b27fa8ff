#pragma once

#include <array>
#include <cstddef>

namespace vp {

// What the add sheet offers, in the order of the sheet's data. Road traffic is deliberately
// absent: those items are kept and edited, never added any more.
enum class AddItemChoice {
    media,
    unsplash,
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
    horoscope,
    meetingRoom,
    legalBoard,
    roundClock,
    roundWeather,
    roundCountdown,
    roundKpi,
    roundReviews,
    roundQr,
    roundMessage,
    roundBrand,
    roundStock,
    worldClock,
    dayInfo,
    birthdays,
    finance,
    roundWorldClock,
    roundDay,
    roundBirthdays,
    roundFinance,
    roundHoroscope,
    availability,
    doorSign,
    queue,
    queueKiosk,
    canva,
    socialFeed,
};

inline constexpr int kAddItemChoiceCount = static_cast<int>(AddItemChoice::socialFeed) + 1;

// Every choice, in order.
inline constexpr std::array<AddItemChoice, kAddItemChoiceCount> allAddItemChoices = [] {
    std::array<AddItemChoice, kAddItemChoiceCount> all{};
    for (int i = 0; i < kAddItemChoiceCount; ++i)
        all[i] = static_cast<AddItemChoice>(i);
    return all;
}();

// The choice's name as written above, for object names and logs.
inline constexpr std::array<const char *, kAddItemChoiceCount> kAddItemChoiceNames = {
    "media",
    "unsplash",
    "text",
    "clock",
    "html",
    "weather",
    "googleReviews",
    "rss",
    "sncf",
    "sncfArrivals",
    "stock",
    "calendar",
    "youtube",
    "funeral",
    "countdown",
    "qrCode",
    "kpi",
    "menu",
    "horoscope",
    "meetingRoom",
    "legalBoard",
    "roundClock",
    "roundWeather",
    "roundCountdown",
    "roundKpi",
    "roundReviews",
    "roundQr",
    "roundMessage",
    "roundBrand",
    "roundStock",
    "worldClock",
    "dayInfo",
    "birthdays",
    "finance",
    "roundWorldClock",
    "roundDay",
    "roundBirthdays",
    "roundFinance",
    "roundHoroscope",
    "availability",
    "doorSign",
    "queue",
    "queueKiosk",
    "canva",
    "socialFeed",
};

inline const char *addItemChoiceName(AddItemChoice choice)
{
    return kAddItemChoiceNames.at(static_cast<std::size_t>(choice));
}

} // namespace vp
