// Named constructors of PlaylistItem: the only places that set the fields of a known kind.

#include "models/playlist_item.h"

#include "config/api_keys.h"

namespace vp {

namespace {

// Every factory starts here. It fills only the id, taken by move, and the kind, and leaves every
// other field at the defaults of a default-constructed PlaylistItem for the caller to set.
PlaylistItem base(PlaylistItemType type, QString id)
{
    PlaylistItem item;
    item.id = std::move(id);
    item.type = type;
    return item;
}

// Slides drawn over a colour or a background picture.
template <typename Params> PlaylistItem slide(PlaylistItemType type, Params &p)
{
    // The id, colours and file path are moved out of `p`, which is taken by reference, so callers
    // must not read those fields of their params after this call. Params needs all five fields
    // named here.
    PlaylistItem item = base(type, std::move(p.id));
    item.durationSec = p.durationSec;
    item.bgColor = std::move(p.bgColor);
    item.textColor = std::move(p.textColor);
    item.localFilePath = std::move(p.localFilePath);
    return item;
}

} // namespace

PlaylistItem PlaylistItem::calendar(const ApiKeys &keys, CalendarItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::calendar, std::move(p.id));
    item.durationSec = p.durationSec;
    item.calendarId = std::move(p.calendarId);
    item.calendarLabel = std::move(p.calendarLabel);
    item.maxEvents = p.maxEvents;
    // The calendar, reviews, traffic and YouTube items all carry the shared Google key from
    // `keys`, never one from their params.
    item.apiKey = keys.googleApiKey;
    item.theme = themeOrNull(p.theme);
    return item;
}

PlaylistItem PlaylistItem::clock(ClockItemParams p)
{
    // Clock, countdown, KPI, menu, QR-code and text items are slides: slide() gives them their
    // duration, colours and background path before their own fields are set.
    PlaylistItem item = slide(PlaylistItemType::clock, p);
    item.format = std::move(p.format);
    item.clockStyle = std::move(p.clockStyle);
    return item;
}

PlaylistItem PlaylistItem::countdown(CountdownItemParams p)
{
    PlaylistItem item = slide(PlaylistItemType::countdown, p);
    item.countdownLabel = std::move(p.countdownLabel);
    // Any mode other than exactly "daily" is stored as "once", so "Daily", "" and "weekly" all
    // give "once".
    item.countdownMode = p.countdownMode == QStringLiteral("daily") ? QStringLiteral("daily")
                                                                    : QStringLiteral("once");
    item.countdownTarget = std::move(p.countdownTarget);
    return item;
}

PlaylistItem PlaylistItem::funeral(FuneralItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::funeral, std::move(p.id));
    item.durationSec = p.durationSec;
    item.funeralFirstName = std::move(p.funeralFirstName);
    item.funeralLastName = std::move(p.funeralLastName);
    item.funeralBirthDate = std::move(p.funeralBirthDate);
    item.funeralDeathDate = std::move(p.funeralDeathDate);
    item.funeralHeaderText = std::move(p.funeralHeaderText);
    item.funeralSecondaryText = std::move(p.funeralSecondaryText);
    item.funeralCeremonyEnabled = p.funeralCeremonyEnabled;
    // Ceremony details are copied only when the ceremony is enabled. With it off, values left in
    // the params are dropped and the item keeps its defaults.
    if (p.funeralCeremonyEnabled) {
        item.funeralCeremonyDateTime = std::move(p.funeralCeremonyDateTime);
        item.funeralCeremonyLocation = std::move(p.funeralCeremonyLocation);
    }
    item.funeralQrEnabled = p.funeralQrEnabled;
    if (p.funeralQrEnabled) {
        item.funeralQrLabel = std::move(p.funeralQrLabel);
        item.funeralQrUrl = std::move(p.funeralQrUrl);
    }
    // Unlike the ceremony and QR flags, occupancy is written only when it is on, so with it off
    // both the flag and the message stay at their defaults.
    if (p.funeralOccupancyEnabled) {
        item.funeralOccupancyEnabled = true;
        item.funeralOccupiedMessage = std::move(p.funeralOccupiedMessage);
    }
    item.localFilePath = std::move(p.localFilePath);
    return item;
}

PlaylistItem PlaylistItem::googleReviews(const ApiKeys &keys, GoogleReviewsItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::googleReviews, std::move(p.id));
    item.durationSec = p.durationSec;
    item.placeId = std::move(p.placeId);
    item.businessName = std::move(p.businessName);
    item.reviewsPerPage = p.reviewsPerPage;
    item.apiKey = keys.googleApiKey;
    item.theme = themeOrNull(p.theme);
    return item;
}

PlaylistItem PlaylistItem::horoscope(const ApiKeys &keys, HoroscopeItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::horoscope, std::move(p.id));
    // This is the only factory with an optional duration: a horoscope without one is shown for 15
    // s.
    item.durationSec = p.durationSec.value_or(15);
    // The horoscope item is given the translation key from `keys`.
    item.apiKey = keys.translationApiKey;
    item.theme = themeOrNull(p.theme);
    return item;
}

PlaylistItem PlaylistItem::html(HtmlItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::html, std::move(p.id));
    item.durationSec = p.durationSec;
    item.url = std::move(p.url);
    // Interactivity is only ever switched on here, never off, so when the params leave it false
    // the item's default decides.
    if (p.htmlInteractive) item.htmlInteractive = true;
    return item;
}

PlaylistItem PlaylistItem::image(ImageItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::image, std::move(p.id));
    item.durationSec = p.durationSec;
    // Photos are always cropped to cover and faded in; neither setting is taken from the params.
    item.fit = QStringLiteral("cover");
    item.transition = QStringLiteral("fade");
    item.localFilePath = std::move(p.localFilePath);
    // The batch group is what buildRows uses to show photos imported together as one row.
    item.batchGroupId = std::move(p.batchGroupId);
    return item;
}

PlaylistItem PlaylistItem::unsplashImage(ImageItemParams p)
{
    // The item is built as a plain photo first, then marked by a JSON `extra` that replaces
    // whatever `extra` the photo had with just the source.
    PlaylistItem item = image(std::move(p));
    item.extra = Json::object({{"source", "unsplash"}});
    return item;
}

PlaylistItem PlaylistItem::kpi(KpiItemParams p)
{
    PlaylistItem item = slide(PlaylistItemType::kpi, p);
    item.kpiSheetCsvUrl = std::move(p.kpiSheetCsvUrl);
    item.kpiLabel = std::move(p.kpiLabel);
    return item;
}

PlaylistItem PlaylistItem::meetingRoom(const ApiKeys &keys, MeetingRoomItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::meetingRoom, std::move(p.id));
    // The board follows the room's bookings all day; its display time is not the user's choice.
    item.durationSec = 3600;
    item.bgColor = std::move(p.bgColor);
    item.meetingRoomCalendarId = std::move(p.meetingRoomCalendarId);
    item.meetingRoomLabel = std::move(p.meetingRoomLabel);
    // A Microsoft 365 room brings its own service account in the params. Any other room uses the
    // shared calendar service account from `keys`, and the params' account fields are ignored.
    if (p.microsoft365) {
        item.meetingRoomServiceAccountEmail = std::move(p.meetingRoomServiceAccountEmail);
        item.meetingRoomServiceAccountKey = std::move(p.meetingRoomServiceAccountKey);
    } else {
        item.meetingRoomServiceAccountEmail = keys.calendarServiceAccountEmail;
        item.meetingRoomServiceAccountKey = keys.calendarServiceAccountKey;
    }
    item.meetingRoomBgImagePath = std::move(p.meetingRoomBgImagePath);
    item.localFilePath = std::move(p.localFilePath);
    return item;
}

PlaylistItem PlaylistItem::menu(MenuItemParams p)
{
    PlaylistItem item = slide(PlaylistItemType::menu, p);
    item.menuSheetCsvUrl = std::move(p.menuSheetCsvUrl);
    item.menuLabel = std::move(p.menuLabel);
    return item;
}

PlaylistItem PlaylistItem::qrCode(QrCodeItemParams p)
{
    PlaylistItem item = slide(PlaylistItemType::qrCode, p);
    item.qrLabel = std::move(p.qrLabel);
    item.qrUrl = std::move(p.qrUrl);
    return item;
}

PlaylistItem PlaylistItem::rss(RssItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::rss, std::move(p.id));
    item.durationSec = p.durationSec;
    item.feedUrl = std::move(p.feedUrl);
    item.feedLabel = std::move(p.feedLabel);
    return item;
}

namespace {

// The departures and arrivals boards share this helper and differ only in their kind. themeOrNull
// is qualified because this helper is a free function outside PlaylistItem.
PlaylistItem trainBoard(PlaylistItemType type, const ApiKeys &keys, SncfItemParams p)
{
    PlaylistItem item = base(type, std::move(p.id));
    item.durationSec = p.durationSec;
    item.stopAreaId = std::move(p.stopAreaId);
    item.stationLabel = std::move(p.stationLabel);
    item.apiKey = keys.sncfApiKey;
    item.theme = PlaylistItem::themeOrNull(p.theme);
    return item;
}

} // namespace

PlaylistItem PlaylistItem::sncf(const ApiKeys &keys, SncfItemParams p)
{
    return trainBoard(PlaylistItemType::sncf, keys, std::move(p));
}

PlaylistItem PlaylistItem::sncfArrivals(const ApiKeys &keys, SncfArrivalsItemParams p)
{
    // SncfArrivalsItemParams is passed where SncfItemParams is taken, so it must be that type or
    // convert to it.
    return trainBoard(PlaylistItemType::sncfArrivals, keys, std::move(p));
}

PlaylistItem PlaylistItem::stock(const ApiKeys &keys, StockItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::stock, std::move(p.id));
    item.durationSec = p.durationSec;
    item.bgColor = std::move(p.bgColor);
    item.textColor = std::move(p.textColor);
    item.stockSymbol = std::move(p.stockSymbol);
    item.stockLabel = std::move(p.stockLabel);
    // Stock and weather items carry two keys: the key of their data service plus the shared photo
    // key.
    item.apiKey = keys.twelveDataApiKey;
    item.photoApiKey = keys.photoApiKey;
    item.theme = themeOrNull(p.theme);
    return item;
}

PlaylistItem PlaylistItem::textSlide(TextItemParams p)
{
    // slide() has already moved out `p`'s id, colours and path, and none of the text fields read
    // below are among them.
    PlaylistItem item = slide(PlaylistItemType::text, p);
    item.text = std::move(p.text);
    item.fontSize = p.fontSize;
    item.fontFamily = std::move(p.fontFamily);
    item.textAlign = std::move(p.textAlign);
    return item;
}

PlaylistItem PlaylistItem::traffic(const ApiKeys &keys, TrafficItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::traffic, std::move(p.id));
    item.durationSec = p.durationSec;
    item.trafficOriginPlaceId = std::move(p.trafficOriginPlaceId);
    item.trafficOriginLabel = std::move(p.trafficOriginLabel);
    item.trafficDestinationPlaceId = std::move(p.trafficDestinationPlaceId);
    item.trafficDestinationLabel = std::move(p.trafficDestinationLabel);
    item.apiKey = keys.googleApiKey;
    item.theme = themeOrNull(p.theme);
    return item;
}

PlaylistItem PlaylistItem::video(VideoItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::video, std::move(p.id));
    // No duration: the player shows the whole video.
    item.fit = QStringLiteral("cover");
    // Videos take no transition and play with sound; like photos, they are cropped to cover.
    item.transition = QStringLiteral("none");
    item.mute = false;
    item.localFilePath = std::move(p.localFilePath);
    return item;
}

PlaylistItem PlaylistItem::weather(const ApiKeys &keys, WeatherItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::weather, std::move(p.id));
    item.durationSec = p.durationSec;
    item.bgColor = std::move(p.bgColor);
    item.city = std::move(p.city);
    // Units default to metric: only the exact string "imperial" is kept, so "Imperial" or an empty
    // value give "metric".
    item.units = p.units == QStringLiteral("imperial") ? QStringLiteral("imperial")
                                                       : QStringLiteral("metric");
    item.apiKey = keys.openWeatherMapApiKey;
    item.photoApiKey = keys.photoApiKey;
    item.theme = themeOrNull(p.theme);
    return item;
}

PlaylistItem PlaylistItem::youtube(const ApiKeys &keys, YoutubeItemParams p)
{
    PlaylistItem item = base(PlaylistItemType::youtube, std::move(p.id));
    item.durationSec = p.durationSec;
    item.youtubeChannelId = std::move(p.youtubeChannelId);
    item.youtubeChannelLabel = std::move(p.youtubeChannelLabel);
    // The video count is copied as given, with no bound checked here.
    item.youtubeVideoCount = p.youtubeVideoCount;
    item.apiKey = keys.googleApiKey;
    return item;
}

} // namespace vp
