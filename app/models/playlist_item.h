#pragma once

#include "models/playlist_item_type.h"
#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

struct ApiKeys;

// Parameters of the named constructors below, one struct per kind so that callers write
// designated initializers. Members follow the order of PlaylistItem's fields (designated
// initializers must keep declaration order). The callers check the values before calling.
struct CalendarItemParams
{
    QString id{};
    int durationSec = 0;
    QString calendarId{};
    QString calendarLabel{};
    int maxEvents = 0;
    std::optional<QString> theme{};
};

struct ClockItemParams
{
    QString id{};
    int durationSec = 0;
    QString bgColor{};
    QString textColor{};
    QString format{};
    QString clockStyle{};
    std::optional<QString> localFilePath{}; // background picture
};

struct CountdownItemParams
{
    QString id{};
    int durationSec = 0;
    QString bgColor{};
    QString textColor{};
    QString countdownLabel{};
    QString countdownMode{}; // "daily", anything else means "once"
    QString countdownTarget{};
    std::optional<QString> localFilePath{}; // background picture
};

struct FuneralItemParams
{
    QString id{};
    int durationSec = 0;
    QString funeralFirstName{};
    QString funeralLastName{};
    QString funeralBirthDate{};
    QString funeralDeathDate{};
    QString funeralHeaderText{};
    QString funeralSecondaryText{};
    bool funeralCeremonyEnabled = false;
    QString funeralCeremonyDateTime{};
    QString funeralCeremonyLocation{};
    bool funeralQrEnabled = false;
    QString funeralQrLabel{};
    QString funeralQrUrl{};
    bool funeralOccupancyEnabled = false;
    QString funeralOccupiedMessage{};
    std::optional<QString> localFilePath{}; // photo of the deceased
};

struct GoogleReviewsItemParams
{
    QString id{};
    int durationSec = 0;
    QString placeId{};
    QString businessName{};
    int reviewsPerPage = 0;
    std::optional<QString> theme{};
};

struct HoroscopeItemParams
{
    QString id{};
    std::optional<int> durationSec{}; // 15 s when absent
    std::optional<QString> theme{};
};

struct HtmlItemParams
{
    QString id{};
    int durationSec = 0;
    QString url{};
    bool htmlInteractive = false;
};

struct ImageItemParams
{
    QString id{};
    int durationSec = 0;
    QString localFilePath{};
    std::optional<QString> batchGroupId{};
};

struct KpiItemParams
{
    QString id{};
    int durationSec = 0;
    QString bgColor{};
    QString textColor{};
    QString kpiSheetCsvUrl{};
    QString kpiLabel{};
    std::optional<QString> localFilePath{}; // background picture
};

struct MeetingRoomItemParams
{
    QString id{};
    QString bgColor{};
    QString meetingRoomCalendarId{};
    QString meetingRoomLabel{};
    // Used only for a Microsoft 365 room; other rooms take the calendar service account.
    bool microsoft365 = false;
    std::optional<QString> meetingRoomServiceAccountEmail{};
    std::optional<QString> meetingRoomServiceAccountKey{};
    std::optional<QString> meetingRoomBgImagePath{};
    std::optional<QString> localFilePath{}; // carried over from the edited item
};

struct MenuItemParams
{
    QString id{};
    int durationSec = 0;
    QString bgColor{};
    QString textColor{};
    QString menuSheetCsvUrl{};
    QString menuLabel{};
    std::optional<QString> localFilePath{}; // background picture
};

struct QrCodeItemParams
{
    QString id{};
    int durationSec = 0;
    QString bgColor{};
    QString textColor{};
    QString qrLabel{};
    QString qrUrl{};
    std::optional<QString> localFilePath{}; // background picture
};

struct RssItemParams
{
    QString id{};
    int durationSec = 0;
    QString feedUrl{};
    QString feedLabel{};
};

struct SncfItemParams
{
    QString id{};
    int durationSec = 0;
    QString stopAreaId{};
    QString stationLabel{};
    std::optional<QString> theme{};
};
using SncfArrivalsItemParams = SncfItemParams;

struct StockItemParams
{
    QString id{};
    int durationSec = 0;
    std::optional<QString> bgColor{};
    std::optional<QString> textColor{};
    QString stockSymbol{};
    QString stockLabel{};
    std::optional<QString> theme{};
};

struct TextItemParams
{
    QString id{};
    int durationSec = 0;
    QString text{};
    QString bgColor{};
    QString textColor{};
    double fontSize = 48.0;
    QString fontFamily{};
    QString textAlign{};
    std::optional<QString> localFilePath{}; // background picture
};

struct TrafficItemParams
{
    QString id{};
    int durationSec = 0;
    QString trafficOriginPlaceId{};
    QString trafficOriginLabel{};
    QString trafficDestinationPlaceId{};
    QString trafficDestinationLabel{};
    std::optional<QString> theme{};
};

struct VideoItemParams
{
    QString id{};
    QString localFilePath{};
};

struct WeatherItemParams
{
    QString id{};
    int durationSec = 0;
    std::optional<QString> bgColor{};
    QString city{};
    QString units{}; // "imperial", anything else means "metric"
    std::optional<QString> theme{};
};

struct YoutubeItemParams
{
    QString id{};
    int durationSec = 0;
    QString youtubeChannelId{};
    QString youtubeChannelLabel{};
    int youtubeVideoCount = 0;
};

// What copyWith may change; an absent member keeps the field.
struct PlaylistItemChanges
{
    std::optional<QString> id{};
    std::optional<int> durationSec{};
    bool clearDurationSec = false; // wins over durationSec
    std::optional<QString> fileName{};
    std::optional<QString> fit{};
    std::optional<QString> transition{};
    std::optional<QString> meetingRoomBgImageFileName{};
    std::optional<Json> extra{};
};

// One item of a programme. The record is flat: every kind uses a few of these fields, and the
// player form applies the defaults of its kind when writing, so the record itself holds none.
// Settings that have no field live in `extra`; its keys beginning with "_" never leave this
// computer.
struct PlaylistItem
{
    QString id{};
    PlaylistItemType type = PlaylistItemType::unknown;
    std::optional<QString> rawType{};
    std::optional<int> durationSec{};
    std::optional<QString> fileName{};
    std::optional<QString> fit{};
    std::optional<QString> transition{};
    std::optional<bool> mute{};
    std::optional<QString> text{};
    std::optional<QString> bgColor{};
    std::optional<QString> textColor{};
    std::optional<double> fontSize{};
    std::optional<QString> fontFamily{};
    std::optional<QString> textAlign{};
    std::optional<QString> format{};
    std::optional<QString> clockStyle{};
    std::optional<QString> url{};
    std::optional<bool> htmlInteractive{};
    std::optional<QString> city{};
    std::optional<QString> units{};
    std::optional<QString> placeId{};
    std::optional<QString> businessName{};
    std::optional<int> reviewsPerPage{};
    std::optional<QString> feedUrl{};
    std::optional<QString> feedLabel{};
    std::optional<QString> stopAreaId{};
    std::optional<QString> stationLabel{};
    std::optional<QString> stockSymbol{};
    std::optional<QString> stockLabel{};
    std::optional<QString> calendarId{};
    std::optional<QString> calendarLabel{};
    std::optional<int> maxEvents{};
    std::optional<QString> youtubeChannelId{};
    std::optional<QString> youtubeChannelLabel{};
    std::optional<int> youtubeVideoCount{};
    std::optional<QString> funeralFirstName{};
    std::optional<QString> funeralLastName{};
    std::optional<QString> funeralBirthDate{};
    std::optional<QString> funeralDeathDate{};
    std::optional<QString> funeralHeaderText{};
    std::optional<QString> funeralSecondaryText{};
    std::optional<bool> funeralCeremonyEnabled{};
    std::optional<QString> funeralCeremonyDateTime{};
    std::optional<QString> funeralCeremonyLocation{};
    std::optional<bool> funeralQrEnabled{};
    std::optional<QString> funeralQrLabel{};
    std::optional<QString> funeralQrUrl{};
    std::optional<bool> funeralOccupancyEnabled{};
    std::optional<QString> funeralOccupiedMessage{};
    std::optional<QString> countdownLabel{};
    std::optional<QString> countdownMode{};
    std::optional<QString> countdownTarget{};
    std::optional<QString> qrLabel{};
    std::optional<QString> qrUrl{};
    std::optional<QString> kpiSheetCsvUrl{};
    std::optional<QString> kpiLabel{};
    std::optional<QString> menuSheetCsvUrl{};
    std::optional<QString> menuLabel{};
    std::optional<QString> trafficOriginPlaceId{};
    std::optional<QString> trafficOriginLabel{};
    std::optional<QString> trafficDestinationPlaceId{};
    std::optional<QString> trafficDestinationLabel{};
    std::optional<QString> meetingRoomCalendarId{};
    std::optional<QString> meetingRoomLabel{};
    // "ms365site:<connection id>" for a Microsoft 365 room, else the service-account address.
    std::optional<QString> meetingRoomServiceAccountEmail{};
    std::optional<QString> meetingRoomServiceAccountKey{};
    std::optional<QString> meetingRoomBgImagePath{};
    std::optional<QString> meetingRoomBgImageFileName{};
    std::optional<QString> apiKey{};
    std::optional<QString> photoApiKey{};
    std::optional<QString> localFilePath{};
    std::optional<QString> batchGroupId{};
    std::optional<QString> theme{};
    Json extra = Json::object();

    bool operator==(const PlaylistItem &) const = default;

    // The form players receive. Traffic and horoscope items carry the key of `keys`, not their
    // own copy, so a renewed key reaches players without editing the items.
    Json toJson(const ApiKeys &keys) const;
    // The player form plus what only this computer needs (local paths, batch group, "_" keys).
    Json toLocalJson(const ApiKeys &keys) const;
    // Reads either form. Throws JsonTypeError naming the key when a known key holds another
    // JSON type, or when `object` is not one. Unknown keys are kept in `extra`.
    static PlaylistItem fromJson(const Json &object);
    // The same, taking the values of the unknown keys out of `object` rather than copying them.
    static PlaylistItem fromJson(Json &&object);

    PlaylistItem copyWith(const PlaylistItemChanges &changes) const;

    // The kind has a light variant.
    bool supportsTheme() const;
    // The item has a local file to upload with it (an empty path counts; the uploader skips it).
    bool isMedia() const;
    bool isMicrosoft365MeetingRoom() const;

    // "light" stays "light"; every other theme, or none, means the default dark variant.
    static std::optional<QString> themeOrNull(const std::optional<QString> &theme);

    // Named constructors, one per known kind; they fill the kind's fields, fix what is not the
    // user's choice and copy the service keys the player needs from `keys`.
    static PlaylistItem calendar(const ApiKeys &keys, CalendarItemParams params);
    static PlaylistItem clock(ClockItemParams params);
    static PlaylistItem countdown(CountdownItemParams params);
    static PlaylistItem funeral(FuneralItemParams params);
    static PlaylistItem googleReviews(const ApiKeys &keys, GoogleReviewsItemParams params);
    static PlaylistItem horoscope(const ApiKeys &keys, HoroscopeItemParams params);
    static PlaylistItem html(HtmlItemParams params);
    static PlaylistItem image(ImageItemParams params);
    // A picture downloaded from the photo library: an image that keeps where it came from.
    static PlaylistItem unsplashImage(ImageItemParams params);
    static PlaylistItem kpi(KpiItemParams params);
    static PlaylistItem meetingRoom(const ApiKeys &keys, MeetingRoomItemParams params);
    static PlaylistItem menu(MenuItemParams params);
    static PlaylistItem qrCode(QrCodeItemParams params);
    static PlaylistItem rss(RssItemParams params);
    static PlaylistItem sncf(const ApiKeys &keys, SncfItemParams params);
    static PlaylistItem sncfArrivals(const ApiKeys &keys, SncfArrivalsItemParams params);
    static PlaylistItem stock(const ApiKeys &keys, StockItemParams params);
    // A text slide (named so because `text` is the slide's text field).
    static PlaylistItem textSlide(TextItemParams params);
    static PlaylistItem traffic(const ApiKeys &keys, TrafficItemParams params);
    static PlaylistItem video(VideoItemParams params);
    static PlaylistItem weather(const ApiKeys &keys, WeatherItemParams params);
    static PlaylistItem youtube(const ApiKeys &keys, YoutubeItemParams params);
};

} // namespace vp
