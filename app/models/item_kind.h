#pragma once

#include "models/playlist_item_type.h"

#include <QRgb>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <span>

namespace vp {

struct ApiKeys;
struct PlaylistItem;

// Every kind of programme item the program knows, and the ways of adding one that the add sheet
// offers. Each has one row in the table of kinds (models/item_kinds.cpp); code that depends on a
// kind names it by its id and reads its row, never by its wire text.
// clang-format off
enum class KindId {
    media, // photos, read back as every image
    video,
    unsplash, // a free photo, which becomes an image
#define VP_ENUMERATOR(name) name,
    VP_SLIDE_ITEM_TYPES(VP_ENUMERATOR)
#undef VP_ENUMERATOR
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
    roundWorldClock,
    roundDay,
    roundBirthdays,
    roundFinance,
    roundHoroscope,
    worldClock,
    dayInfo,
    birthdays,
    finance,
    availability,
    doorSign,
    queue,
    queueKiosk,
    canva,
    socialFeed,
};
// clang-format on

inline constexpr std::size_t kKindCount = static_cast<std::size_t>(KindId::socialFeed) + 1;

// Where every round-screen module keeps its settings in the item's `extra`.
inline constexpr const char *kRoundSettingsKey = "round";

// How the program treats the items of a kind as a group.
enum class ItemFamily {
    // Photos and videos of the media folder.
    media,
    // Kinds with a wire type of their own, keys at the top of the item.
    slide,
    // Modules drawn for the round screen, settings under "round".
    round,
    // World clock, day, birthdays and finance, flat or round.
    info,
    // Room availability, door sign, queue, ticket kiosk, Canva design and social feed.
    service,
    legalBoard,
};

// The line of the add sheet that adds the kind; a kind without an icon is not offered.
struct CatalogueEntry
{
    const char *icon = nullptr;
    // None: the kind's title.
    const char *label = nullptr;
    const char *subtitle = nullptr;
    bool isNew = false;
};

// Where the add sheet lists an offered kind: the key of its category ("round" for the round
// screen's modules) and its place there, from 1.
struct CatalogueShelf
{
    const char *category = nullptr;
    int rank = 0;
};

// The square that stands for an item in the lists when the kind is not drawn from the item's own
// fields (pictures, text samples, clock faces and slides with their colours are).
struct ThumbnailRule
{
    const char *icon = "help";
    // 0 for none: the list's neutral colours.
    QRgb background = 0;
    QRgb foreground = 0;
    // The module's "bg" setting, when it holds a colour, replaces `background`.
    bool backgroundFromSettings = false;
};

// The duration field of a module dialog: what a new module shows, and what a save falls back to
// when the typed text is not a whole number of at least the lowest duration.
struct ModuleDuration
{
    int initial = 15;
    int fallback = 15;

    bool operator==(const ModuleDuration &) const = default;
};

// One kind: what it is on the wire, where its settings live, how the add sheet offers it and how
// it is drawn in the lists.
struct ItemKind
{
    KindId id;
    // The code name, for object names and logs.
    const char *name;
    // `unknown` for the modules, which are told apart by their raw type.
    PlaylistItemType type;
    // The text of the JSON key "type".
    const char *wire;
    ItemFamily family;
    // Fits the round screen.
    bool round = false;
    // The key of `extra` that holds a module's settings; none for the slides.
    const char *settingsKey = nullptr;
    // A round form of an info module: the flat kind it is a form of.
    const ItemKind *(*flatForm)() = nullptr;
    // The kind's name on its own, in French (a module's title before its details).
    const char *title = nullptr;
    CatalogueEntry entry{};
    CatalogueShelf shelf{};
    ThumbnailRule thumbnail{};
    // The service key a new module of this kind carries as "apiKey" in its settings.
    QString ApiKeys::*serviceKey = nullptr;
    ModuleDuration duration{};

    bool isModule() const { return type == PlaylistItemType::unknown; }
    bool isOffered() const { return entry.icon != nullptr; }
    QString wireType() const { return QString::fromLatin1(wire); }
    QString titleText() const { return QString::fromUtf8(title); }

    static const ItemKind &of(KindId id);
    // The kind an item was read as: by its wire type, or for modules by their raw type; none for
    // a module this version does not know.
    static const ItemKind *of(const PlaylistItem &item);
    // The module whose raw type is exactly `rawType`.
    static const ItemKind *ofRawType(QStringView rawType);
    // Every kind, in the table's order.
    static std::span<const ItemKind> all();
};

// The raw type of a module kind, the wire type of any other.
inline QString rawTypeOf(KindId id)
{
    return ItemKind::of(id).wireType();
}

// Whether `item` is an item of kind `id`.
bool isKind(const PlaylistItem &item, KindId id);

// The text of the JSON key "type" for a kind. `unknown` has no wire name of its own and gives
// "unknown"; items of that kind write their `rawType` instead.
QString wireName(PlaylistItemType type);

// The kind whose wire name is exactly `wire` (case-sensitive); `unknown` for any other text,
// the empty text included.
PlaylistItemType typeFromWire(QStringView wire);

} // namespace vp
