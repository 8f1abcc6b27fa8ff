/*
 * Converts programme items between the flat PlaylistItem record and JSON, in the player form and
 * in the local form, and answers a few questions about an item's kind. A single table pairs each
 * JSON key with a member pointer to its field. The reader resolves keys through a hashed index
 * built from that table, while the writer finds a field's key by scanning the table. toJson writes
 * id and type, then the entries of extra not starting with "_", then each kind's keys with their
 * defaults through Writer, so kind keys win over extra entries of the same name. toLocalJson adds
 * the local fields and "_" keys on top, and fromJson reads either form back, keeping unrecognised
 * keys in extra.
 */
#include "models/playlist_item.h"

#include "models/item_kind.h"

#include "config/api_keys.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace vp {

namespace {

using TextField = std::optional<QString> PlaylistItem::*;
using IntField = std::optional<int> PlaylistItem::*;
using BoolField = std::optional<bool> PlaylistItem::*;
using RealField = std::optional<double> PlaylistItem::*;

// One table row: a JSON key and the field it fills. The variant's alternative records the field's
// value type, which tells the reader which json conversion to apply.
struct Field
{
    const char *key;
    std::variant<TextField, IntField, BoolField, RealField> member;
};

// "id" and "type" are read apart: the one is not optional, the other picks the kind.
constexpr const char *kIdKey = "id";
constexpr const char *kTypeKey = "type";

// Every key the reader turns into a field, with its field; any other key of an item's JSON goes
// into `extra`. The writer names fields, and finds their keys here.
constexpr Field kFields[] = {
    {"durationSec", &PlaylistItem::durationSec},
    {"fileName", &PlaylistItem::fileName},
    {"fit", &PlaylistItem::fit},
    {"transition", &PlaylistItem::transition},
    {"mute", &PlaylistItem::mute},
    {"text", &PlaylistItem::text},
    {"bgColor", &PlaylistItem::bgColor},
    {"textColor", &PlaylistItem::textColor},
    {"fontSize", &PlaylistItem::fontSize},
    {"fontFamily", &PlaylistItem::fontFamily},
    {"textAlign", &PlaylistItem::textAlign},
    {"format", &PlaylistItem::format},
    {"clockStyle", &PlaylistItem::clockStyle},
    {"url", &PlaylistItem::url},
    {"htmlInteractive", &PlaylistItem::htmlInteractive},
    {"city", &PlaylistItem::city},
    {"units", &PlaylistItem::units},
    {"placeId", &PlaylistItem::placeId},
    {"businessName", &PlaylistItem::businessName},
    {"reviewsPerPage", &PlaylistItem::reviewsPerPage},
    {"feedUrl", &PlaylistItem::feedUrl},
    {"feedLabel", &PlaylistItem::feedLabel},
    {"stopAreaId", &PlaylistItem::stopAreaId},
    {"stationLabel", &PlaylistItem::stationLabel},
    {"stockSymbol", &PlaylistItem::stockSymbol},
    {"stockLabel", &PlaylistItem::stockLabel},
    {"calendarId", &PlaylistItem::calendarId},
    {"calendarLabel", &PlaylistItem::calendarLabel},
    {"maxEvents", &PlaylistItem::maxEvents},
    {"youtubeChannelId", &PlaylistItem::youtubeChannelId},
    {"youtubeChannelLabel", &PlaylistItem::youtubeChannelLabel},
    {"youtubeVideoCount", &PlaylistItem::youtubeVideoCount},
    {"funeralFirstName", &PlaylistItem::funeralFirstName},
    {"funeralLastName", &PlaylistItem::funeralLastName},
    {"funeralBirthDate", &PlaylistItem::funeralBirthDate},
    {"funeralDeathDate", &PlaylistItem::funeralDeathDate},
    {"funeralHeaderText", &PlaylistItem::funeralHeaderText},
    {"funeralSecondaryText", &PlaylistItem::funeralSecondaryText},
    {"funeralCeremonyEnabled", &PlaylistItem::funeralCeremonyEnabled},
    {"funeralCeremonyDateTime", &PlaylistItem::funeralCeremonyDateTime},
    {"funeralCeremonyLocation", &PlaylistItem::funeralCeremonyLocation},
    {"funeralQrEnabled", &PlaylistItem::funeralQrEnabled},
    {"funeralQrLabel", &PlaylistItem::funeralQrLabel},
    {"funeralQrUrl", &PlaylistItem::funeralQrUrl},
    {"funeralOccupancyEnabled", &PlaylistItem::funeralOccupancyEnabled},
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

// Where the reader puts what it finds under a known key: the field's row in kFields, or these.
constexpr std::size_t kIdSlot = std::size(kFields);
// The two extra slots follow the table's rows. With N rows, id takes slot N and type slot N + 1,
// so itemFromJson's `found` array needs kTypeSlot + 1 entries.
constexpr std::size_t kTypeSlot = kIdSlot + 1;

// The slot of every known key, found in one look-up per key of an item rather than by a search
// of the table.
const std::unordered_map<std::string_view, std::size_t> &slotOfKey()
{
    // Built once, on the first call, as a function-local static. The string_view keys point at the
    // string literals of kFields and kIdKey/kTypeKey, which live as long as the program, so the
    // views never dangle.
    static const std::unordered_map<std::string_view, std::size_t> known = [] {
        std::unordered_map<std::string_view, std::size_t> table;
        for (std::size_t i = 0; i < std::size(kFields); ++i)
            table.emplace(kFields[i].key, i);
        table.emplace(kIdKey, kIdSlot);
        table.emplace(kTypeKey, kTypeSlot);
        return table;
    }();
    return known;
}

// A linear scan comparing member pointers. It runs once per key written, so its cost grows with
// the table, never with the size of extra.
template <typename Member> const char *keyOf(Member member)
{
    for (const Field &field : kFields) {
        // get_if gives null for rows holding another member type, so only pointers of the same
        // type are ever compared.
        const Member *candidate = std::get_if<Member>(&field.member);
        if (candidate && *candidate == member) return field.key;
    }
    // Every field written has a row above; a missing one is a programming error.
    Q_UNREACHABLE();
    return "";
}

// Writes the player form's keys of one item; `put` keeps the position of a key that `extra`
// already wrote, so a kind key replacing an extra entry does not move it. Keys are found through
// an index: an item may carry tens of thousands of keys in `extra`.
class Writer
{
  public:
    Writer(Json &out, const PlaylistItem &item) : m_out(out), m_item(item) {}

    // An entry of `extra`, under its own key.
    void entry(const std::string &key, Json value) { m_out[key] = std::move(value); }
    // The key comes from keyOf, and the value replaces whatever entry already sits under that key.
    template <typename Member>
    requires std::is_member_object_pointer_v<Member>
    void put(Member member, Json value) { m_out[keyOf(member)] = std::move(value); }
    // The value, or `fallback` when there is none.
    template <typename T> void value(std::optional<T> PlaylistItem::*member, T fallback)
    {
        // An unset field writes the kind's default, e.g. an unset fontSize writes 48.0 and an
        // unset mute writes false.
        put(member, m_item.*member ? *(m_item.*member) : fallback);
    }
    void text(TextField member, const char *fallback)
    {
        // Only an absent field takes the fallback. A field set to an empty string is written as
        // that empty string, e.g. fit "" stays "" rather than becoming "cover".
        put(member, json::text((m_item.*member).value_or(QString::fromUtf8(fallback))));
    }
    template <typename Member> void orNull(Member member)
    {
        // Writes the key whether or not the field has a value, unlike ifValue and ifNonEmpty.
        put(member, json::orNull(m_item.*member));
    }
    void ifValue(TextField member)
    {
        // Writes the key only when the field is set, even if it is set to an empty string.
        if (m_item.*member) put(member, json::text(*(m_item.*member)));
    }
    void ifNonEmpty(TextField member)
    {
        const std::optional<QString> &value = m_item.*member;
        // Writes the key only when the field is set and non-empty.
        if (value && !value->isEmpty()) put(member, json::text(*value));
    }

  private:
    json::ObjectWriter m_out;
    const PlaylistItem &m_item;
};

// Closing keys of the slides drawn over a colour or a background picture.
void writeSlideColors(Writer &w)
{
    using P = PlaylistItem;
    // Defaults are a black background and white text. A background file name is written only when
    // there is one.
    w.text(&P::bgColor, "#000000");
    w.text(&P::textColor, "#FFFFFF");
    w.ifNonEmpty(&P::fileName);
}

// One case per kind. Each case writes only the keys its kind uses, with that kind's defaults.
// Fields set on the record that the case does not list are not written by it.
void writeKindKeys(const PlaylistItem &item, const ApiKeys &keys, Writer &w)
{
    using T = PlaylistItemType;
    using P = PlaylistItem;
    switch (item.type) {
    case T::image:
        w.orNull(&P::fileName);
        w.orNull(&P::durationSec);
        w.text(&P::fit, "cover");
        w.text(&P::transition, "fade");
        break;
    case T::video:
        w.orNull(&P::fileName);
        w.orNull(&P::durationSec);
        w.value(&P::mute, false);
        w.text(&P::fit, "cover");
        w.text(&P::transition, "none");
        break;
    case T::text:
        w.orNull(&P::durationSec);
        w.text(&P::text, "");
        w.text(&P::bgColor, "#000000");
        w.text(&P::textColor, "#FFFFFF");
        w.value(&P::fontSize, 48.0);
        w.text(&P::textAlign, "center");
        w.ifNonEmpty(&P::fontFamily);
        w.ifNonEmpty(&P::fileName);
        break;
    case T::clock:
        w.orNull(&P::durationSec);
        w.text(&P::format, "HH:mm");
        w.text(&P::bgColor, "#000000");
        w.text(&P::textColor, "#FFFFFF");
        // Only the exact value "analog" writes the key. Any other style, or none, leaves
        // clockStyle out of what this case writes.
        if (item.clockStyle == QStringLiteral("analog")) w.put(&P::clockStyle, "analog");
        w.ifNonEmpty(&P::fileName);
        break;
    case T::html:
        w.orNull(&P::durationSec);
        w.text(&P::url, "");
        // Comparing the optional with true is false when it is empty, so only an explicit true
        // writes the key.
        if (item.htmlInteractive == true) w.put(&P::htmlInteractive, true);
        break;
    case T::weather:
        w.orNull(&P::durationSec);
        w.text(&P::city, "");
        w.text(&P::units, "metric");
        w.text(&P::apiKey, "");
        w.ifNonEmpty(&P::photoApiKey);
        w.ifValue(&P::bgColor);
        break;
    case T::googleReviews:
        w.orNull(&P::durationSec);
        w.text(&P::placeId, "");
        w.text(&P::businessName, "");
        w.value(&P::reviewsPerPage, 1);
        w.text(&P::apiKey, "");
        break;
    case T::rss:
        w.orNull(&P::durationSec);
        w.text(&P::feedUrl, "");
        w.text(&P::feedLabel, "");
        break;
    // Both station kinds write the same keys; only the type key tells them apart.
    case T::sncf:
    case T::sncfArrivals:
        w.orNull(&P::durationSec);
        w.text(&P::stopAreaId, "");
        w.text(&P::stationLabel, "");
        w.text(&P::apiKey, "");
        break;
    case T::stock:
        w.orNull(&P::durationSec);
        w.text(&P::stockSymbol, "");
        w.text(&P::stockLabel, "");
        w.text(&P::apiKey, "");
        w.ifNonEmpty(&P::photoApiKey);
        w.ifValue(&P::bgColor);
        w.ifValue(&P::textColor);
        break;
    case T::calendar:
        w.orNull(&P::durationSec);
        w.text(&P::calendarId, "");
        w.text(&P::calendarLabel, "");
        w.value(&P::maxEvents, 5);
        w.text(&P::apiKey, "");
        break;
    case T::youtube:
        w.orNull(&P::durationSec);
        w.text(&P::youtubeChannelId, "");
        w.text(&P::youtubeChannelLabel, "");
        w.value(&P::youtubeVideoCount, 1);
        w.text(&P::apiKey, "");
        break;
    case T::funeral: {
        w.orNull(&P::fileName);
        w.orNull(&P::durationSec);
        w.text(&P::funeralFirstName, "");
        w.text(&P::funeralLastName, "");
        w.text(&P::funeralBirthDate, "");
        w.text(&P::funeralDeathDate, "");
        w.text(&P::funeralHeaderText, "");
        w.text(&P::funeralSecondaryText, "");
        // The ceremony flag is always written, false when unset, but its date and place only when
        // it is on. The QR flag below follows the same rule.
        const bool ceremony = item.funeralCeremonyEnabled.value_or(false);
        w.put(&P::funeralCeremonyEnabled, ceremony);
        if (ceremony) {
            w.text(&P::funeralCeremonyDateTime, "");
            w.text(&P::funeralCeremonyLocation, "");
        }
        const bool qr = item.funeralQrEnabled.value_or(false);
        w.put(&P::funeralQrEnabled, qr);
        if (qr) {
            w.text(&P::funeralQrLabel, "");
            w.text(&P::funeralQrUrl, "");
        }
        if (item.funeralOccupancyEnabled == true) {
            w.put(&P::funeralOccupancyEnabled, true);
            // The message is trimmed before the check, so a message of only spaces writes nothing.
            const QString message = item.funeralOccupiedMessage.value_or(QString()).trimmed();
            if (!message.isEmpty()) w.put(&P::funeralOccupiedMessage, json::text(message));
        }
        break;
    }
    case T::countdown:
        w.orNull(&P::durationSec);
        w.text(&P::countdownLabel, "");
        w.text(&P::countdownMode, "once");
        w.text(&P::countdownTarget, "");
        writeSlideColors(w);
        break;
    case T::qrCode:
        w.orNull(&P::durationSec);
        w.text(&P::qrLabel, "");
        w.text(&P::qrUrl, "");
        writeSlideColors(w);
        break;
    case T::kpi:
        w.orNull(&P::durationSec);
        w.text(&P::kpiSheetCsvUrl, "");
        w.text(&P::kpiLabel, "");
        writeSlideColors(w);
        break;
    case T::menu:
        w.orNull(&P::durationSec);
        w.text(&P::menuSheetCsvUrl, "");
        w.text(&P::menuLabel, "");
        writeSlideColors(w);
        break;
    case T::traffic:
        w.orNull(&P::durationSec);
        w.text(&P::trafficOriginPlaceId, "");
        w.text(&P::trafficOriginLabel, "");
        w.text(&P::trafficDestinationPlaceId, "");
        w.text(&P::trafficDestinationLabel, "");
        // The item's own apiKey field is never read here; the value written comes from `keys`.
        w.put(&P::apiKey, json::text(keys.googleApiKey));
        break;
    case T::horoscope:
        w.orNull(&P::durationSec);
        w.put(&P::apiKey, json::text(keys.translationApiKey));
        break;
    case T::meetingRoom:
        w.orNull(&P::durationSec);
        w.text(&P::meetingRoomCalendarId, "");
        w.text(&P::meetingRoomLabel, "");
        w.text(&P::bgColor, "#0B1D3A");
        w.text(&P::meetingRoomServiceAccountEmail, "");
        w.text(&P::meetingRoomServiceAccountKey, "");
        w.ifNonEmpty(&P::fileName);
        w.ifNonEmpty(&P::meetingRoomBgImageFileName);
        break;
    // An unrecognised kind writes only duration and transition. Everything else it carried reaches
    // the player through extra.
    case T::unknown:
        w.orNull(&P::durationSec);
        w.ifValue(&P::transition);
        break;
    }
}

bool isLocalKey(const std::string &key)
{
    // An empty key does not count as local, so it goes into the player form.
    return !key.empty() && key.front() == '_';
}

} // namespace

Json PlaylistItem::toJson(const ApiKeys &keys) const
{
    // An unrecognised kind is written under the type text it was read with, so it keeps its own
    // name through a read and a write; "unknown" is used only when no raw type is held.
    QString typeText;
    if (type == PlaylistItemType::unknown)
        typeText = rawType.value_or(QStringLiteral("unknown"));
    else
        typeText = wireName(type);

    Json out = Json::object();
    out[kIdKey] = json::text(id);
    out[kTypeKey] = json::text(typeText);
    Writer w(out, *this);
    if (extra.is_object()) {
        for (const auto &[key, value] : extra.items()) {
            // Entries beginning with "_" are held back here; toLocalJson adds them.
            if (!isLocalKey(key)) w.entry(key, value);
        }
    }
    writeKindKeys(*this, keys, w);

    // An unrecognised kind passes through any theme it holds. A known kind writes a theme only
    // when it has a light variant and the theme is "light"; the dark default is left out.
    if (type == PlaylistItemType::unknown) {
        w.ifValue(&PlaylistItem::theme);
    } else if (supportsTheme() && theme == QStringLiteral("light")) {
        w.put(&PlaylistItem::theme, "light");
    }
    return out;
}

Json PlaylistItem::toLocalJson(const ApiKeys &keys) const
{
    // Builds on the player form. A second Writer over the same object then adds the local fields
    // and the "_" entries of extra.
    Json out = toJson(keys);
    Writer w(out, *this);
    w.ifValue(&PlaylistItem::localFilePath);
    w.ifValue(&PlaylistItem::batchGroupId);
    w.ifValue(&PlaylistItem::meetingRoomBgImagePath);
    if (extra.is_object()) {
        for (const auto &[key, value] : extra.items()) {
            if (isLocalKey(key)) w.entry(key, value);
        }
    }
    return out;
}

namespace {

// `Input` is Json, whose unknown values are moved into the item, or const Json, copied.
template <typename Input> PlaylistItem itemFromJson(Input &input)
{
    json::requireObject(input, "élément du programme");

    // One pass notes where the known keys are (a null counts as absent), each through one
    // look-up, and a second puts the others in `extra`, which is sized once for them: neither an
    // item with tens of thousands of unknown keys nor the many fields cost a search each, and
    // `extra` never holds a copy of a value it moves. The fields are then read in the table's
    // order, so a wrong value is always reported under the same key.
    PlaylistItem item;
    // One pointer per slot. The value initialiser makes every slot start as null, so an absent key
    // and a key holding null both read as "not found".
    std::array<const Json *, kTypeSlot + 1> found{};
    {
        const auto &known = slotOfKey();
        using Object =
            std::conditional_t<std::is_const_v<Input>, const Json::object_t &, Json::object_t &>;
        // For a non-const Input the reference is mutable, which is what lets the second pass move
        // values out.
        Object object = input.template get_ref<Object>();
        std::size_t unknown = 0;
        for (auto &[key, value] : object) {
            const auto slot = known.find(key);
            if (slot == known.end())
                ++unknown;
            else
                found[slot->second] = value.is_null() ? nullptr : &value;
        }
        // extra is reset to an empty object and filled in the input's key order. Appending to the
        // reserved container costs no search per key.
        item.extra = Json::object();
        Json::object_t::Container &extra = item.extra.get_ref<Json::object_t &>();
        extra.reserve(unknown);
        for (auto &[key, value] : object) {
            // Known keys are skipped whether or not their value was null.
            if (known.contains(key)) continue;
            if constexpr (std::is_const_v<Input>)
                extra.emplace_back(key, value);
            else
                extra.emplace_back(key, std::move(value));
        }
    }

    // An absent or null id leaves id as an empty string.
    if (found[kIdSlot]) item.id = json::stringValue(*found[kIdSlot], kIdKey);
    const QString typeText =
        found[kTypeSlot] ? json::stringValue(*found[kTypeSlot], kTypeKey) : QString();
    item.type = typeFromWire(typeText);
    // The type text of an unrecognised kind is kept in rawType, which toJson writes back as the
    // type.
    if (item.type == PlaylistItemType::unknown) item.rawType = typeText;

    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const Json *value = found[i];
        if (!value) continue;
        const char *key = kFields[i].key;
        // The row's variant alternative picks the conversion, e.g. the "fontSize" row holds a
        // RealField and so goes through realValue. A value of the wrong JSON type makes the json
        // helper throw, naming the row's key.
        std::visit(
            [&](auto member) {
                using Member = decltype(member);
                if constexpr (std::is_same_v<Member, TextField>)
                    item.*member = json::stringValue(*value, key);
                else if constexpr (std::is_same_v<Member, IntField>)
                    item.*member = json::intValue<int>(*value, key);
                else if constexpr (std::is_same_v<Member, BoolField>)
                    item.*member = json::boolValue(*value, key);
                else
                    item.*member = json::realValue(*value, key);
            },
            kFields[i].member);
    }
    return item;
}

} // namespace

PlaylistItem PlaylistItem::fromJson(const Json &input)
{
    // Input is deduced as const Json here, so unrecognised values are copied into extra.
    return itemFromJson(input);
}

PlaylistItem PlaylistItem::fromJson(Json &&input)
{
    // A named rvalue reference is an lvalue, so Input is deduced as Json and unrecognised values
    // are moved.
    return itemFromJson(input);
}

PlaylistItem PlaylistItem::copyWith(const PlaylistItemChanges &changes) const
{
    // Starts from a full copy, so any field PlaylistItemChanges has no member for is always kept
    // as it was.
    PlaylistItem copy = *this;
    if (changes.id) copy.id = *changes.id;
    // clearDurationSec is checked first, so it wins even when durationSec is also given.
    if (changes.clearDurationSec)
        copy.durationSec.reset();
    else if (changes.durationSec)
        copy.durationSec = changes.durationSec;
    if (changes.fileName) copy.fileName = changes.fileName;
    if (changes.fit) copy.fit = changes.fit;
    if (changes.transition) copy.transition = changes.transition;
    if (changes.meetingRoomBgImageFileName)
        copy.meetingRoomBgImageFileName = changes.meetingRoomBgImageFileName;
    // extra is replaced as a whole, not merged with the current entries.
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

// Image, video and funeral items count whether or not a local path is set. The listed slide kinds
// count only when they hold a local file path, and every other kind never counts.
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
    // An absent address is read as empty, which matches neither prefix, so the result is false.
    const QString first = meetingRoomServiceAccountEmail.value_or(QString());
    return first.startsWith(QStringLiteral("ms365:")) ||
           first.startsWith(QStringLiteral("ms365site:"));
}

std::optional<QString> PlaylistItem::themeOrNull(const std::optional<QString> &theme)
{
    // An empty optional never equals "light", so no theme maps to nullopt.
    if (theme == QStringLiteral("light")) return QStringLiteral("light");
    return std::nullopt;
}

} // namespace vp
