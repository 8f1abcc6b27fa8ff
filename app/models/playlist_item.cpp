#include "models/playlist_item.h"

#include "config/api_keys.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vp {

namespace {

using Text = std::optional<QString> PlaylistItem::*;

// Every key the reader turns into a field; any other key of an item's JSON goes into `extra`.
constexpr std::array<std::string_view, 72> knownKeys = {
    "id",
    "type",
    "durationSec",
    "fileName",
    "fit",
    "transition",
    "mute",
    "text",
    "bgColor",
    "textColor",
    "fontSize",
    "fontFamily",
    "textAlign",
    "format",
    "clockStyle",
    "url",
    "htmlInteractive",
    "city",
    "units",
    "placeId",
    "businessName",
    "reviewsPerPage",
    "feedUrl",
    "feedLabel",
    "stopAreaId",
    "stationLabel",
    "stockSymbol",
    "stockLabel",
    "calendarId",
    "calendarLabel",
    "maxEvents",
    "youtubeChannelId",
    "youtubeChannelLabel",
    "youtubeVideoCount",
    "funeralFirstName",
    "funeralLastName",
    "funeralBirthDate",
    "funeralDeathDate",
    "funeralHeaderText",
    "funeralSecondaryText",
    "funeralCeremonyEnabled",
    "funeralCeremonyDateTime",
    "funeralCeremonyLocation",
    "funeralQrEnabled",
    "funeralQrLabel",
    "funeralQrUrl",
    "funeralOccupancyEnabled",
    "funeralOccupiedMessage",
    "countdownLabel",
    "countdownMode",
    "countdownTarget",
    "qrLabel",
    "qrUrl",
    "kpiSheetCsvUrl",
    "kpiLabel",
    "menuSheetCsvUrl",
    "menuLabel",
    "trafficOriginPlaceId",
    "trafficOriginLabel",
    "trafficDestinationPlaceId",
    "trafficDestinationLabel",
    "meetingRoomCalendarId",
    "meetingRoomLabel",
    "meetingRoomServiceAccountEmail",
    "meetingRoomServiceAccountKey",
    "meetingRoomBgImageFileName",
    "apiKey",
    "photoApiKey",
    "_localFilePath",
    "_batchGroupId",
    "_meetingRoomBgImagePath",
    "theme",
};

bool isKnownKey(std::string_view key)
{
    return std::find(knownKeys.begin(), knownKeys.end(), key) != knownKeys.end();
}

struct TextKey
{
    const char *key;
    Text field;
};

// Text fields and the key each is read from ("id" and "type" are read apart).
constexpr TextKey textKeys[] = {
    {"fileName", &PlaylistItem::fileName},
    {"fit", &PlaylistItem::fit},
    {"transition", &PlaylistItem::transition},
    {"text", &PlaylistItem::text},
    {"bgColor", &PlaylistItem::bgColor},
    {"textColor", &PlaylistItem::textColor},
    {"fontFamily", &PlaylistItem::fontFamily},
    {"textAlign", &PlaylistItem::textAlign},
    {"format", &PlaylistItem::format},
    {"clockStyle", &PlaylistItem::clockStyle},
    {"url", &PlaylistItem::url},
    {"city", &PlaylistItem::city},
    {"units", &PlaylistItem::units},
    {"placeId", &PlaylistItem::placeId},
    {"businessName", &PlaylistItem::businessName},
    {"feedUrl", &PlaylistItem::feedUrl},
    {"feedLabel", &PlaylistItem::feedLabel},
    {"stopAreaId", &PlaylistItem::stopAreaId},
    {"stationLabel", &PlaylistItem::stationLabel},
    {"stockSymbol", &PlaylistItem::stockSymbol},
    {"stockLabel", &PlaylistItem::stockLabel},
    {"calendarId", &PlaylistItem::calendarId},
    {"calendarLabel", &PlaylistItem::calendarLabel},
    {"youtubeChannelId", &PlaylistItem::youtubeChannelId},
    {"youtubeChannelLabel", &PlaylistItem::youtubeChannelLabel},
    {"funeralFirstName", &PlaylistItem::funeralFirstName},
    {"funeralLastName", &PlaylistItem::funeralLastName},
    {"funeralBirthDate", &PlaylistItem::funeralBirthDate},
    {"funeralDeathDate", &PlaylistItem::funeralDeathDate},
    {"funeralHeaderText", &PlaylistItem::funeralHeaderText},
    {"funeralSecondaryText", &PlaylistItem::funeralSecondaryText},
    {"funeralCeremonyDateTime", &PlaylistItem::funeralCeremonyDateTime},
    {"funeralCeremonyLocation", &PlaylistItem::funeralCeremonyLocation},
    {"funeralQrLabel", &PlaylistItem::funeralQrLabel},
    {"funeralQrUrl", &PlaylistItem::funeralQrUrl},
    {"funeralOccupiedMessage", &PlaylistItem::funeralOccupiedMessage},
    {"countdownLabel", &PlaylistItem::countdownLabel},
    {"countdownMode", &PlaylistItem::countdownMode},
    {"countdownTarget", &PlaylistItem::countdownTarget},
    {"qrLabel", &PlaylistItem::qrLabel},
    {"qrUrl", &PlaylistItem::qrUrl},
    {"kpiSheetCsvUrl", &PlaylistItem::kpiSheetCsvUrl},
    {"kpiLabel", &PlaylistItem::kpiLabel},
    {"menuSheetCsvUrl", &PlaylistItem::menuSheetCsvUrl},
    {"menuLabel", &PlaylistItem::menuLabel},
    {"trafficOriginPlaceId", &PlaylistItem::trafficOriginPlaceId},
    {"trafficOriginLabel", &PlaylistItem::trafficOriginLabel},
    {"trafficDestinationPlaceId", &PlaylistItem::trafficDestinationPlaceId},
    {"trafficDestinationLabel", &PlaylistItem::trafficDestinationLabel},
    {"meetingRoomCalendarId", &PlaylistItem::meetingRoomCalendarId},
    {"meetingRoomLabel", &PlaylistItem::meetingRoomLabel},
    {"meetingRoomServiceAccountEmail", &PlaylistItem::meetingRoomServiceAccountEmail},
    {"meetingRoomServiceAccountKey", &PlaylistItem::meetingRoomServiceAccountKey},
    {"meetingRoomBgImageFileName", &PlaylistItem::meetingRoomBgImageFileName},
    {"apiKey", &PlaylistItem::apiKey},
    {"photoApiKey", &PlaylistItem::photoApiKey},
    {"_localFilePath", &PlaylistItem::localFilePath},
    {"_batchGroupId", &PlaylistItem::batchGroupId},
    {"_meetingRoomBgImagePath", &PlaylistItem::meetingRoomBgImagePath},
    {"theme", &PlaylistItem::theme},
};

struct IntKey
{
    const char *key;
    std::optional<int> PlaylistItem::*field;
};

constexpr IntKey intKeys[] = {
    {"durationSec", &PlaylistItem::durationSec},
    {"reviewsPerPage", &PlaylistItem::reviewsPerPage},
    {"maxEvents", &PlaylistItem::maxEvents},
    {"youtubeVideoCount", &PlaylistItem::youtubeVideoCount},
};

struct BoolKey
{
    const char *key;
    std::optional<bool> PlaylistItem::*field;
};

constexpr BoolKey boolKeys[] = {
    {"mute", &PlaylistItem::mute},
    {"htmlInteractive", &PlaylistItem::htmlInteractive},
    {"funeralCeremonyEnabled", &PlaylistItem::funeralCeremonyEnabled},
    {"funeralQrEnabled", &PlaylistItem::funeralQrEnabled},
    {"funeralOccupancyEnabled", &PlaylistItem::funeralOccupancyEnabled},
};

// Writes the player form's keys of one item; `put` keeps the position of a key that `extra`
// already wrote, so a kind key replacing an extra entry does not move it. Keys are found through
// an index: an item may carry tens of thousands of keys in `extra`.
class Writer
{
  public:
    explicit Writer(Json &out) : m_out(out) {}

    void put(const std::string &key, Json value) { m_out[key] = std::move(value); }
    void text(const char *key, const std::optional<QString> &value, const char *fallback)
    {
        put(key, json::text(value.value_or(QString::fromUtf8(fallback))));
    }
    void orNull(const char *key, const std::optional<QString> &value)
    {
        put(key, json::orNull(value));
    }
    void ifValue(const char *key, const std::optional<QString> &value)
    {
        if (value) put(key, json::text(*value));
    }
    void ifNonEmpty(const char *key, const std::optional<QString> &value)
    {
        if (value && !value->isEmpty()) put(key, json::text(*value));
    }

  private:
    json::ObjectWriter m_out;
};

// Closing keys of the slides drawn over a colour or a background picture.
void writeSlideColors(const PlaylistItem &item, Writer &w)
{
    w.text("bgColor", item.bgColor, "#000000");
    w.text("textColor", item.textColor, "#FFFFFF");
    w.ifNonEmpty("fileName", item.fileName);
}

void writeKindKeys(const PlaylistItem &item, const ApiKeys &keys, Writer &w)
{
    using T = PlaylistItemType;
    const Json duration = json::orNull(item.durationSec);
    switch (item.type) {
    case T::image:
        w.orNull("fileName", item.fileName);
        w.put("durationSec", duration);
        w.text("fit", item.fit, "cover");
        w.text("transition", item.transition, "fade");
        break;
    case T::video:
        w.orNull("fileName", item.fileName);
        w.put("durationSec", duration);
        w.put("mute", item.mute.value_or(false));
        w.text("fit", item.fit, "cover");
        w.text("transition", item.transition, "none");
        break;
    case T::text:
        w.put("durationSec", duration);
        w.text("text", item.text, "");
        w.text("bgColor", item.bgColor, "#000000");
        w.text("textColor", item.textColor, "#FFFFFF");
        w.put("fontSize", item.fontSize.value_or(48.0));
        w.text("textAlign", item.textAlign, "center");
        w.ifNonEmpty("fontFamily", item.fontFamily);
        w.ifNonEmpty("fileName", item.fileName);
        break;
    case T::clock:
        w.put("durationSec", duration);
        w.text("format", item.format, "HH:mm");
        w.text("bgColor", item.bgColor, "#000000");
        w.text("textColor", item.textColor, "#FFFFFF");
        if (item.clockStyle == QStringLiteral("analog")) w.put("clockStyle", "analog");
        w.ifNonEmpty("fileName", item.fileName);
        break;
    case T::html:
        w.put("durationSec", duration);
        w.text("url", item.url, "");
        if (item.htmlInteractive == true) w.put("htmlInteractive", true);
        break;
    case T::weather:
        w.put("durationSec", duration);
        w.text("city", item.city, "");
        w.text("units", item.units, "metric");
        w.text("apiKey", item.apiKey, "");
        w.ifNonEmpty("photoApiKey", item.photoApiKey);
        w.ifValue("bgColor", item.bgColor);
        break;
    case T::googleReviews:
        w.put("durationSec", duration);
        w.text("placeId", item.placeId, "");
        w.text("businessName", item.businessName, "");
        w.put("reviewsPerPage", item.reviewsPerPage.value_or(1));
        w.text("apiKey", item.apiKey, "");
        break;
    case T::rss:
        w.put("durationSec", duration);
        w.text("feedUrl", item.feedUrl, "");
        w.text("feedLabel", item.feedLabel, "");
        break;
    case T::sncf:
    case T::sncfArrivals:
        w.put("durationSec", duration);
        w.text("stopAreaId", item.stopAreaId, "");
        w.text("stationLabel", item.stationLabel, "");
        w.text("apiKey", item.apiKey, "");
        break;
    case T::stock:
        w.put("durationSec", duration);
        w.text("stockSymbol", item.stockSymbol, "");
        w.text("stockLabel", item.stockLabel, "");
        w.text("apiKey", item.apiKey, "");
        w.ifNonEmpty("photoApiKey", item.photoApiKey);
        w.ifValue("bgColor", item.bgColor);
        w.ifValue("textColor", item.textColor);
        break;
    case T::calendar:
        w.put("durationSec", duration);
        w.text("calendarId", item.calendarId, "");
        w.text("calendarLabel", item.calendarLabel, "");
        w.put("maxEvents", item.maxEvents.value_or(5));
        w.text("apiKey", item.apiKey, "");
        break;
    case T::youtube:
        w.put("durationSec", duration);
        w.text("youtubeChannelId", item.youtubeChannelId, "");
        w.text("youtubeChannelLabel", item.youtubeChannelLabel, "");
        w.put("youtubeVideoCount", item.youtubeVideoCount.value_or(1));
        w.text("apiKey", item.apiKey, "");
        break;
    case T::funeral: {
        w.orNull("fileName", item.fileName);
        w.put("durationSec", duration);
        w.text("funeralFirstName", item.funeralFirstName, "");
        w.text("funeralLastName", item.funeralLastName, "");
        w.text("funeralBirthDate", item.funeralBirthDate, "");
        w.text("funeralDeathDate", item.funeralDeathDate, "");
        w.text("funeralHeaderText", item.funeralHeaderText, "");
        w.text("funeralSecondaryText", item.funeralSecondaryText, "");
        const bool ceremony = item.funeralCeremonyEnabled.value_or(false);
        w.put("funeralCeremonyEnabled", ceremony);
        if (ceremony) {
            w.text("funeralCeremonyDateTime", item.funeralCeremonyDateTime, "");
            w.text("funeralCeremonyLocation", item.funeralCeremonyLocation, "");
        }
        const bool qr = item.funeralQrEnabled.value_or(false);
        w.put("funeralQrEnabled", qr);
        if (qr) {
            w.text("funeralQrLabel", item.funeralQrLabel, "");
            w.text("funeralQrUrl", item.funeralQrUrl, "");
        }
        if (item.funeralOccupancyEnabled == true) {
            w.put("funeralOccupancyEnabled", true);
            const QString message = item.funeralOccupiedMessage.value_or(QString()).trimmed();
            if (!message.isEmpty()) w.put("funeralOccupiedMessage", json::text(message));
        }
        break;
    }
    case T::countdown:
        w.put("durationSec", duration);
        w.text("countdownLabel", item.countdownLabel, "");
        w.text("countdownMode", item.countdownMode, "once");
        w.text("countdownTarget", item.countdownTarget, "");
        writeSlideColors(item, w);
        break;
    case T::qrCode:
        w.put("durationSec", duration);
        w.text("qrLabel", item.qrLabel, "");
        w.text("qrUrl", item.qrUrl, "");
        writeSlideColors(item, w);
        break;
    case T::kpi:
        w.put("durationSec", duration);
        w.text("kpiSheetCsvUrl", item.kpiSheetCsvUrl, "");
        w.text("kpiLabel", item.kpiLabel, "");
        writeSlideColors(item, w);
        break;
    case T::menu:
        w.put("durationSec", duration);
        w.text("menuSheetCsvUrl", item.menuSheetCsvUrl, "");
        w.text("menuLabel", item.menuLabel, "");
        writeSlideColors(item, w);
        break;
    case T::traffic:
        w.put("durationSec", duration);
        w.text("trafficOriginPlaceId", item.trafficOriginPlaceId, "");
        w.text("trafficOriginLabel", item.trafficOriginLabel, "");
        w.text("trafficDestinationPlaceId", item.trafficDestinationPlaceId, "");
        w.text("trafficDestinationLabel", item.trafficDestinationLabel, "");
        w.put("apiKey", json::text(keys.googleApiKey));
        break;
    case T::horoscope:
        w.put("durationSec", duration);
        w.put("apiKey", json::text(keys.translationApiKey));
        break;
    case T::meetingRoom:
        w.put("durationSec", duration);
        w.text("meetingRoomCalendarId", item.meetingRoomCalendarId, "");
        w.text("meetingRoomLabel", item.meetingRoomLabel, "");
        w.text("bgColor", item.bgColor, "#0B1D3A");
        w.text("meetingRoomServiceAccountEmail", item.meetingRoomServiceAccountEmail, "");
        w.text("meetingRoomServiceAccountKey", item.meetingRoomServiceAccountKey, "");
        w.ifNonEmpty("fileName", item.fileName);
        w.ifNonEmpty("meetingRoomBgImageFileName", item.meetingRoomBgImageFileName);
        break;
    case T::unknown:
        w.put("durationSec", duration);
        w.ifValue("transition", item.transition);
        break;
    }
}

bool isLocalKey(const std::string &key)
{
    return !key.empty() && key.front() == '_';
}

} // namespace

Json PlaylistItem::toJson(const ApiKeys &keys) const
{
    QString typeText;
    if (type == PlaylistItemType::unknown)
        typeText = rawType.value_or(QStringLiteral("unknown"));
    else
        typeText = wireName(type);

    Json out = Json::object();
    out["id"] = json::text(id);
    out["type"] = json::text(typeText);
    Writer w(out);
    if (extra.is_object()) {
        for (const auto &[key, value] : extra.items()) {
            if (!isLocalKey(key)) w.put(key, value);
        }
    }
    writeKindKeys(*this, keys, w);

    if (type == PlaylistItemType::unknown) {
        w.ifValue("theme", theme);
    } else if (supportsTheme() && theme == QStringLiteral("light")) {
        w.put("theme", "light");
    }
    return out;
}

Json PlaylistItem::toLocalJson(const ApiKeys &keys) const
{
    Json out = toJson(keys);
    Writer w(out);
    w.ifValue("_localFilePath", localFilePath);
    w.ifValue("_batchGroupId", batchGroupId);
    w.ifValue("_meetingRoomBgImagePath", meetingRoomBgImagePath);
    if (extra.is_object()) {
        for (const auto &[key, value] : extra.items()) {
            if (isLocalKey(key)) w.put(key, value);
        }
    }
    return out;
}

PlaylistItem PlaylistItem::fromJson(const Json &input)
{
    json::requireObject(input, "élément du programme");

    // One pass sorts the keys: the fields are then read from the few known ones, so an item with
    // tens of thousands of unknown keys is not searched once per field.
    PlaylistItem item;
    Json object = Json::object();
    {
        json::ObjectWriter extra(item.extra);
        for (const auto &[key, value] : input.items()) {
            if (isKnownKey(key))
                object[key] = value;
            else
                extra[key] = value;
        }
    }

    item.id = json::string(object, "id");
    const QString typeText = json::string(object, "type");
    item.type = typeFromWire(typeText);
    if (item.type == PlaylistItemType::unknown) item.rawType = typeText;

    for (const IntKey &k : intKeys)
        item.*k.field = json::optInt<int>(object, k.key);
    for (const BoolKey &k : boolKeys)
        item.*k.field = json::optBool(object, k.key);
    for (const TextKey &k : textKeys)
        item.*k.field = json::optString(object, k.key);
    item.fontSize = json::optReal(object, "fontSize");
    return item;
}

PlaylistItem PlaylistItem::copyWith(const PlaylistItemChanges &changes) const
{
    PlaylistItem copy = *this;
    if (changes.id) copy.id = *changes.id;
    if (changes.clearDurationSec)
        copy.durationSec.reset();
    else if (changes.durationSec)
        copy.durationSec = changes.durationSec;
    if (changes.fileName) copy.fileName = changes.fileName;
    if (changes.fit) copy.fit = changes.fit;
    if (changes.transition) copy.transition = changes.transition;
    if (changes.meetingRoomBgImageFileName)
        copy.meetingRoomBgImageFileName = changes.meetingRoomBgImageFileName;
    if (changes.extra) copy.extra = *changes.extra;
    return copy;
}

bool PlaylistItem::supportsTheme() const
{
    switch (type) {
    case PlaylistItemType::weather:
    case PlaylistItemType::googleReviews:
    case PlaylistItemType::sncf:
    case PlaylistItemType::sncfArrivals:
    case PlaylistItemType::stock:
    case PlaylistItemType::calendar:
    case PlaylistItemType::traffic:
    case PlaylistItemType::horoscope:
        return true;
    default:
        return false;
    }
}

bool PlaylistItem::isMedia() const
{
    switch (type) {
    case PlaylistItemType::image:
    case PlaylistItemType::video:
    case PlaylistItemType::funeral:
        return true;
    case PlaylistItemType::text:
    case PlaylistItemType::countdown:
    case PlaylistItemType::qrCode:
    case PlaylistItemType::clock:
    case PlaylistItemType::menu:
    case PlaylistItemType::kpi:
    case PlaylistItemType::meetingRoom:
        return localFilePath.has_value();
    default:
        return false;
    }
}

bool PlaylistItem::isMicrosoft365MeetingRoom() const
{
    const QString first = meetingRoomServiceAccountEmail.value_or(QString());
    return first.startsWith(QStringLiteral("ms365:")) ||
           first.startsWith(QStringLiteral("ms365site:"));
}

std::optional<QString> PlaylistItem::themeOrNull(const std::optional<QString> &theme)
{
    if (theme == QStringLiteral("light")) return QStringLiteral("light");
    return std::nullopt;
}

} // namespace vp
