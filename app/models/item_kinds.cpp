/*
 * Holds the one table of item kinds and answers every lookup over it. Lookup by id goes through an
 * index built once; lookup by raw type searches the module rows; lookup by wire type serves items
 * and JSON. Apart from the index, each lookup is a linear scan in table order, so where rows share
 * something the first row wins, as media does over unsplash for "image". Round forms of info
 * modules reach their flat kind through a function called on demand, which uses the same index. A
 * row that leaves a field out takes ItemKind's default: not offered without an entry icon, a
 * "help" thumbnail in neutral colours, and 15 seconds as both initial and fallback duration.
 */
#include "models/item_kind.h"

#include "config/api_keys.h"
#include "models/playlist_item.h"

#include <array>

namespace vp {

namespace {

using K = KindId;
using F = ItemFamily;
using T = PlaylistItemType;

// Opaque white: the top byte of a QRgb is alpha, so this value is non-zero and is never taken for
// the 0 that ThumbnailRule reads as no colour.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Declared ahead of the table so that the flatForm fields of the round forms can name them. Their
// bodies come after the table because they look up rows of the table itself; the flat row is found
// at call time through the index, not from an address written into the table.
const ItemKind *worldClockKind();
const ItemKind *dayInfoKind();
const ItemKind *birthdaysKind();

// One row per kind. Adding a kind is a row here and its dialog in the UI's registry. The order
// is the one the module lists follow (the round modules in particular); the add sheet lays the
// offered kinds out on its own.
const ItemKind kKinds[] = {
    // Photos and videos.
    {.id = K::media,
     .name = "media",
     .type = T::image,
     .wire = "image",
     .family = F::media,
     .round = true,
     .title = "Image",
     .entry = {"photo_library", "Photos et vidéos", "Depuis la galerie — plusieurs à la fois"},
     .shelf = {"media", 1},
     .thumbnail = {"image_not_supported"}},
    {.id = K::video,
     .name = "video",
     .type = T::video,
     .wire = "video",
     .family = F::media,
     .round = true,
     .title = "Vidéo",
     .thumbnail = {"movie_creation", 0xFFEDE7F6, 0xFF5E35B1}},
    {.id = K::unsplash,
     .name = "unsplash",
     .type = T::image,
     .wire = "image",
     .family = F::media,
     .round = true,
     .title = "Image",
     .entry = {"image_search", "Photo Unsplash", "Rechercher et choisir une photo libre de droit"},
     .shelf = {"media", 3},
     .thumbnail = {"image_not_supported"}},

    // Slides: kinds with a wire type of their own.
    {.id = K::text,
     .name = "text",
     .type = T::text,
     .wire = "text",
     .family = F::slide,
     .title = "Texte",
     .entry = {"text_fields", "Texte", "Message avec couleurs personnalisées"},
     .shelf = {"business", 8}},
    {.id = K::clock,
     .name = "clock",
     .type = T::clock,
     .wire = "clock",
     .family = F::slide,
     .title = "Horloge",
     .entry = {"schedule", "Horloge", "Heure, date, ou cadran à aiguilles avec chiffres"},
     .shelf = {"info", 1}},
    {.id = K::html,
     .name = "html",
     .type = T::html,
     .wire = "html",
     .family = F::slide,
     .title = "Page web",
     .entry = {"language", "Page web (lien HTML)", "Affiche un site à une adresse donnée"},
     .shelf = {"business", 10},
     .thumbnail = {"public", 0xFFE0F7FA, 0xFF00838F}},
    {.id = K::weather,
     .name = "weather",
     .type = T::weather,
     .wire = "weather",
     .family = F::slide,
     .title = "Météo",
     .entry = {"wb_sunny", "Météo", "Mise à jour automatique par l'écran"},
     .shelf = {"info", 3},
     .thumbnail = {"sunny", 0xFFFFF3E0, 0xFFFB8C00}},
    {.id = K::googleReviews,
     .name = "googleReviews",
     .type = T::googleReviews,
     .wire = "google_reviews",
     .family = F::slide,
     .title = "Avis Google",
     .entry = {"star", "Avis Google", "Note et avis de votre entreprise"},
     .shelf = {"social", 2},
     .thumbnail = {"rate_review", 0xFFE8F0FE, 0xFF4285F4}},
    {.id = K::rss,
     .name = "rss",
     .type = T::rss,
     .wire = "rss",
     .family = F::slide,
     .title = "Actualités",
     .entry = {"rss_feed", "Actualités (RSS)", "Derniers titres, mis à jour automatiquement"},
     .shelf = {"news", 1},
     .thumbnail = {"rss_feed", 0xFFFFEDE0, 0xFFFF6D00}},
    {.id = K::sncf,
     .name = "sncf",
     .type = T::sncf,
     .wire = "sncf",
     .family = F::slide,
     .title = "Départs SNCF",
     .entry = {"departure_board", "Départs SNCF", "Prochains trains au départ d'une gare"},
     .shelf = {"transport", 1},
     .thumbnail = {"train", 0xFFE3F2FD, 0xFF1E88E5}},
    {.id = K::sncfArrivals,
     .name = "sncfArrivals",
     .type = T::sncfArrivals,
     .wire = "sncf_arrivals",
     .family = F::slide,
     .title = "Arrivées SNCF",
     .entry = {"train", "Arrivées SNCF", "Prochains trains à l'arrivée d'une gare"},
     .shelf = {"transport", 2},
     .thumbnail = {"train", 0xFFE0F2F1, 0xFF00897B}},
    {.id = K::stock,
     .name = "stock",
     .type = T::stock,
     .wire = "stock",
     .family = F::slide,
     .title = "Bourse",
     .entry = {"show_chart", "Bourse", "Cours en direct (différé) d'un titre"},
     .shelf = {"news", 3},
     .thumbnail = {"show_chart", 0xFFE8F5E9, 0xFF43A047}},
    {.id = K::calendar,
     .name = "calendar",
     .type = T::calendar,
     .wire = "calendar",
     .family = F::slide,
     .title = "Calendrier",
     .entry = {"event", "Calendrier Google", "Prochains événements d'un agenda public"},
     .shelf = {"business", 6},
     .thumbnail = {"calendar_month", 0xFFF3E5F5, 0xFF8E24AA}},
    {.id = K::youtube,
     .name = "youtube",
     .type = T::youtube,
     .wire = "youtube",
     .family = F::slide,
     .title = "YouTube",
     .entry = {"smart_display", "Chaîne YouTube",
               "Dernière vidéo publiée, mise à jour automatique"},
     .shelf = {"social", 3},
     .thumbnail = {"smart_display", 0xFFFDE9E7, 0xFFE53935}},
    {.id = K::funeral,
     .name = "funeral",
     .type = T::funeral,
     .wire = "funeral",
     .family = F::slide,
     .title = "Chambre funéraire",
     .entry = {"local_florist", "Chambre funéraire", "Hommage : défunt, cérémonie, livre d'or"},
     .shelf = {"funeral", 1},
     .thumbnail = {"local_florist", 0xFFEFEBE9, 0xFF6D4C41}},
    {.id = K::countdown,
     .name = "countdown",
     .type = T::countdown,
     .wire = "countdown",
     .family = F::slide,
     .title = "Compte à rebours",
     .entry = {"hourglass_bottom", "Compte à rebours",
               "Vers une date précise, ou chaque jour (Happy Hour...)"},
     .shelf = {"info", 5},
     .thumbnail = {"hourglass_bottom"}},
    {.id = K::qrCode,
     .name = "qrCode",
     .type = T::qrCode,
     .wire = "qr_code",
     .family = F::slide,
     .title = "QR code",
     .entry = {"qr_code", "QR code", "Lien vers un site, un menu, un formulaire d'avis..."},
     .shelf = {"business", 9},
     .thumbnail = {"qr_code_2"}},
    {.id = K::kpi,
     .name = "kpi",
     .type = T::kpi,
     .wire = "kpi",
     .family = F::slide,
     .title = "Chiffre-clé",
     .entry = {"insights", "Chiffre-clé", "Une statistique maison depuis un Google Sheet"},
     .shelf = {"business", 7},
     .thumbnail = {"leaderboard", 0xFFE0F2F1, 0xFF00897B}},
    {.id = K::menu,
     .name = "menu",
     .type = T::menu,
     .wire = "menu",
     .family = F::slide,
     .title = "Menu du jour",
     .entry = {"restaurant_menu", "Menu du jour",
               "Depuis un Google Sheet, le bon jour affiché automatiquement"},
     .shelf = {"shop", 1},
     .thumbnail = {"restaurant_menu", 0xFFFBE9E7, 0xFFE64A19}},
    // Kept and edited, never added any more.
    {.id = K::traffic,
     .name = "traffic",
     .type = T::traffic,
     .wire = "traffic",
     .family = F::slide,
     .title = "Trafic",
     .thumbnail = {"directions_car", 0xFFECEFF1, 0xFF546E7A}},
    {.id = K::horoscope,
     .name = "horoscope",
     .type = T::horoscope,
     .wire = "horoscope",
     .family = F::slide,
     .title = "Horoscope",
     .entry = {"auto_awesome", "Horoscope", "Les 12 signes, mis à jour chaque jour"},
     .shelf = {"info", 7},
     .thumbnail = {"auto_awesome", 0xFFEDE7F6, 0xFF7E57C2}},
    {.id = K::meetingRoom,
     .name = "meetingRoom",
     .type = T::meetingRoom,
     .wire = "meeting_room",
     .family = F::slide,
     .title = "Salle de réunion",
     .entry = {"meeting_room", "Salle de réunion",
               "Statut en direct + réservation tactile depuis un agenda"},
     .shelf = {"business", 1},
     .thumbnail = {"meeting_room"}},

    {.id = K::legalBoard,
     .name = "legalBoard",
     .type = T::unknown,
     .wire = "legal_board",
     .family = F::legalBoard,
     .settingsKey = "legal",
     .title = "Affichage légal",
     .entry = {"gavel", nullptr,
               "Borne de mairie : rubriques et documents officiels, retrait automatique"},
     .shelf = {"public", 1},
     .thumbnail = {"account_balance", 0xFFE3EAF0, 0xFF2C5D8A}},

    // Round modules, in the order of the module lists.
    {.id = K::roundClock,
     .name = "roundClock",
     .type = T::unknown,
     .wire = "round_clock",
     .family = F::round,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .title = "Horloge ronde",
     .entry = {"schedule", nullptr, "Cadran à aiguilles ou heure en chiffres, comme une montre"},
     .shelf = {"round", 1},
     .thumbnail = {"watch_later", 0xFF0E2740, kWhite, true}},
    {.id = K::roundWeather,
     .name = "roundWeather",
     .type = T::unknown,
     .wire = "round_weather",
     .family = F::round,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .title = "Météo du jour (ronde)",
     .entry = {"wb_sunny", nullptr, "Picto, température, mini et maxi, dans le cercle"},
     .shelf = {"round", 3},
     .thumbnail = {"sunny", 0xFF1B4F86, 0xFFFFC93C},
     .serviceKey = &ApiKeys::openWeatherMapApiKey},
    {.id = K::roundCountdown,
     .name = "roundCountdown",
     .type = T::unknown,
     .wire = "round_countdown",
     .family = F::round,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .title = "Compte à rebours rond",
     .entry = {"hourglass_bottom", nullptr, "Les graduations du bord s’éteignent jusqu’à la date"},
     .shelf = {"round", 7},
     .thumbnail = {"hourglass_bottom", 0xFF5A1A2B, kWhite, true}},
    {.id = K::roundKpi,
     .name = "roundKpi",
     .type = T::unknown,
     .wire = "round_kpi",
     .family = F::round,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .title = "Chiffre-clé en jauge",
     .entry = {"speed", nullptr, "Votre chiffre (Google Sheet) et une jauge vers l’objectif"},
     .shelf = {"round", 8},
     .thumbnail = {"speed", 0xFF0C261C, kWhite, true}},
    {.id = K::roundReviews,
     .name = "roundReviews",
     .type = T::unknown,
     .wire = "round_reviews",
     .family = F::round,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .title = "Avis Google en étoiles",
     .entry = {"star", nullptr, "Note, nombre d’avis et un avis récent"},
     .shelf = {"round", 9},
     .thumbnail = {"star_outline", 0xFF13324A, kWhite, true},
     .serviceKey = &ApiKeys::googleApiKey},
    {.id = K::roundQr,
     .name = "roundQr",
     .type = T::unknown,
     .wire = "round_qr",
     .family = F::round,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .title = "QR code rond",
     .entry = {"qr_code", nullptr, "QR code au centre, textes le long du bord"},
     .shelf = {"round", 10},
     .thumbnail = {"qr_code_2", 0xFFF0A71F, kWhite, true}},
    {.id = K::roundMessage,
     .name = "roundMessage",
     .type = T::unknown,
     .wire = "round_message",
     .family = F::round,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .title = "Message court",
     .entry = {"chat_bubble", nullptr, "Un gros chiffre ou mot, une phrase qui tourne autour"},
     .shelf = {"round", 11},
     .thumbnail = {"campaign", 0xFF050505, kWhite, true}},
    {.id = K::roundBrand,
     .name = "roundBrand",
     .type = T::unknown,
     .wire = "round_brand",
     .family = F::round,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .title = "Écran de marque",
     .entry = {"storefront", nullptr, "Votre logo au centre, votre slogan qui tourne"},
     .shelf = {"round", 12},
     .thumbnail = {"storefront", 0xFF143252, kWhite, true}},
    {.id = K::roundStock,
     .name = "roundStock",
     .type = T::unknown,
     .wire = "round_stock",
     .family = F::round,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .title = "Cadran Bourse",
     .entry = {"show_chart", nullptr, "Cours, variation du jour en couleur"},
     .shelf = {"round", 13},
     .thumbnail = {"show_chart", 0xFF0A1A2E, kWhite, true},
     .serviceKey = &ApiKeys::twelveDataApiKey},
    {.id = K::roundWorldClock,
     .name = "roundWorldClock",
     .type = T::unknown,
     .wire = "round_world_clock",
     .family = F::info,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .flatForm = worldClockKind,
     .title = "Horloge mondiale ronde",
     .entry = {"public", nullptr, "Une ville à la fois, les villes défilent"},
     .shelf = {"round", 2}},
    {.id = K::roundDay,
     .name = "roundDay",
     .type = T::unknown,
     .wire = "round_day",
     .family = F::info,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .flatForm = dayInfoKind,
     .title = "Le jour (rond)",
     .entry = {"today", nullptr, "Date, fête du jour et une citation"},
     .shelf = {"round", 4},
     .duration = {20, 20}},
    {.id = K::roundBirthdays,
     .name = "roundBirthdays",
     .type = T::unknown,
     .wire = "round_birthdays",
     .family = F::info,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .flatForm = birthdaysKind,
     .title = "Anniversaires (rond)",
     .entry = {"cake", nullptr, "Prénom et petit mot le jour J"},
     .shelf = {"round", 6}},
    // The currency-rate round module, not a round form of the finance module.
    {.id = K::roundFinance,
     .name = "roundFinance",
     .type = T::unknown,
     .wire = "round_finance",
     .family = F::round,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .title = "Cours des monnaies (rond)",
     .entry = {"currency_exchange", nullptr, "Une monnaie par page : cours, variation et courbe",
               true},
     .shelf = {"round", 14},
     .thumbnail = {"currency_exchange", 0xFF0A1A2E, kWhite, true},
     .duration = {20, 15}},
    {.id = K::roundHoroscope,
     .name = "roundHoroscope",
     .type = T::unknown,
     .wire = "round_horoscope",
     .family = F::round,
     .round = true,
     .settingsKey = kRoundSettingsKey,
     .title = "Horoscope (rond)",
     .entry = {"auto_awesome", nullptr, "Un signe par page, les 12 signes défilent", true},
     .shelf = {"round", 5},
     .thumbnail = {"auto_awesome", 0xFF000C1A, kWhite, true},
     .serviceKey = &ApiKeys::translationApiKey,
     .duration = {36, 15}},

    // Info modules.
    {.id = K::worldClock,
     .name = "worldClock",
     .type = T::unknown,
     .wire = "world_clock",
     .family = F::info,
     .settingsKey = "world",
     .title = "Horloge mondiale",
     .entry = {"public", nullptr, "L'heure de 1 à 6 villes du monde"},
     .shelf = {"info", 2},
     .thumbnail = {"public", 0xFF13324A, kWhite, true}},
    {.id = K::dayInfo,
     .name = "dayInfo",
     .type = T::unknown,
     .wire = "day_info",
     .family = F::info,
     .settingsKey = "day",
     .title = "Le jour",
     .entry = {"today", nullptr, "Fête du jour, éphéméride, citation, le saviez-vous ?"},
     .shelf = {"info", 4},
     .thumbnail = {"today", 0xFFF6E7CF, 0xFFB0472A},
     .duration = {20, 20}},
    {.id = K::birthdays,
     .name = "birthdays",
     .type = T::unknown,
     .wire = "birthdays",
     .family = F::info,
     .settingsKey = "birthdays",
     .title = "Anniversaires",
     .entry = {"cake", nullptr, "Prénom et petit mot le jour J"},
     .shelf = {"info", 6},
     .thumbnail = {"cake", 0xFFEFE7FF, 0xFFC2457A, true}},
    {.id = K::finance,
     .name = "finance",
     .type = T::unknown,
     .wire = "finance",
     .family = F::info,
     .settingsKey = "finance",
     .title = "Finance",
     .entry = {"currency_exchange", nullptr, "Bourse, devises du jour et cryptomonnaies"},
     .shelf = {"news", 2},
     .thumbnail = {"account_balance_wallet", 0xFF0A1A2E, 0xFF2FD08A, true},
     .serviceKey = &ApiKeys::twelveDataApiKey,
     .duration = {20, 20}},

    // Service modules.
    {.id = K::availability,
     .name = "availability",
     .type = T::unknown,
     .wire = "availability",
     .family = F::service,
     .settingsKey = "availability",
     .title = "Synthèse de disponibilité",
     .entry = {"event_available", nullptr, "Salles ou salons libres et occupés, avec une flèche"},
     .shelf = {"business", 3},
     .thumbnail = {"fact_check", 0xFFE3EAF0, 0xFF2C5D8A}},
    {.id = K::doorSign,
     .name = "doorSign",
     .type = T::unknown,
     .wire = "door_sign",
     .family = F::service,
     .settingsKey = "door",
     .title = "Plaque de porte",
     .entry = {"door_front", nullptr, "Nom, fonction et Disponible / Occupée sur tablette"},
     .shelf = {"business", 2},
     .thumbnail = {"badge", 0xFF1F9D55, kWhite}},
    {.id = K::queue,
     .name = "queue",
     .type = T::unknown,
     .wire = "queue",
     .family = F::service,
     .settingsKey = "queue",
     .title = "File d'attente",
     .entry = {"people", nullptr, "Écran de la salle d’attente : numéro appelé, ding, guichet"},
     .shelf = {"business", 4},
     .thumbnail = {"confirmation_number", 0xFF2B5C8A, 0xFFF4C14E}},
    {.id = K::queueKiosk,
     .name = "queueKiosk",
     .type = T::unknown,
     .wire = "queue_kiosk",
     .family = F::service,
     .settingsKey = "kiosk",
     .title = "Borne à tickets",
     .entry = {"confirmation_number", nullptr,
               "Le client tape son nom, reçoit et imprime son ticket"},
     .shelf = {"business", 5},
     .thumbnail = {"touch_app", 0xFF2B5C8A, kWhite}},
    {.id = K::canva,
     .name = "canva",
     .type = T::unknown,
     .wire = "canva",
     .family = F::service,
     .settingsKey = "canva",
     .title = "Design Canva",
     .entry = {"brush", nullptr, "Vos créations Canva, mises à jour toutes seules"},
     .shelf = {"media", 2},
     .thumbnail = {"palette", 0xFF7D2AE8, kWhite}},
    {.id = K::socialFeed,
     .name = "socialFeed",
     .type = T::unknown,
     .wire = "social_feed",
     .family = F::service,
     .settingsKey = "social",
     .title = "Mes publications",
     .entry = {"dynamic_feed", "Mes publications Facebook / Instagram / TikTok",
               "Vos derniers posts et vidéos à l’écran, mis à jour toutes les heures", true},
     .shelf = {"social", 1},
     .thumbnail = {"dynamic_feed", 0xFF1877F2, kWhite}},
};

// The row count must equal kKindCount, which is socialFeed's value plus one because socialFeed is
// the last enumerator. A row added without its enumerator, or an enumerator without its row, stops
// the build here.
static_assert(std::size(kKinds) == kKindCount, "one row per kind");

// The rows by id, checked once: a row out of place would name one kind with another's data.
const std::array<const ItemKind *, kKindCount> &byId()
{
    // Built on the first call only, as a function-local static, and kept for the life of the
    // program. The rows it points to live in the static table, so the pointers stay valid. Each
    // row goes into the slot numbered by its own id, so lookups do not depend on where a row is
    // written: the K::video row lands in slot 1 wherever it sits in kKinds.
    static const std::array<const ItemKind *, kKindCount> rows = [] {
        std::array<const ItemKind *, kKindCount> index{};
        for (const ItemKind &kind : kKinds)
            index.at(static_cast<std::size_t>(kind.id)) = &kind;
        // Returned by value into `rows`, so the static holds its own copy of the finished index.
        return index;
    }();
    return rows;
}

// The flat form of roundWorldClock is the world_clock row. Only three rows set flatForm: this one,
// roundDay and roundBirthdays. roundFinance sets none, and its family is round, not info.
const ItemKind *worldClockKind()
{
    return &ItemKind::of(K::worldClock);
}

// The flat form of roundDay is the day_info row. Both rows carry 20 seconds as the initial and the
// fallback duration.
const ItemKind *dayInfoKind()
{
    return &ItemKind::of(K::dayInfo);
}

// The flat form of roundBirthdays is the birthdays row. The two rows share their entry icon and
// subtitle, but only the flat one has a thumbnail rule of its own.
const ItemKind *birthdaysKind()
{
    return &ItemKind::of(K::birthdays);
}

} // namespace

const ItemKind &ItemKind::of(KindId id)
{
    // The answer is the row whose id field equals `id`, whatever its position in kKinds. The
    // reference stays valid for the life of the program.
    return *byId().at(static_cast<std::size_t>(id));
}

// Only module rows, those of type unknown, are searched, and the match is exact and
// case-sensitive. The module wire texts in the table are all distinct, so at most one row can
// match. "round_finance" gives the currency-rate module, "finance" the flat one, and "legal_board"
// the legal board. "image" gives null, because the media rows are not modules.
const ItemKind *ItemKind::ofRawType(QStringView rawType)
{
    for (const ItemKind &kind : kKinds) {
        if (kind.isModule() && rawType == QLatin1String(kind.wire)) return &kind;
    }
    return nullptr;
}

const ItemKind *ItemKind::of(const PlaylistItem &item)
{
    // Modules are told apart by raw type alone. An unknown item with no raw type, or with a raw
    // type no row carries, gives null, and its type field is never compared against the slide
    // rows.
    if (item.type == PlaylistItemType::unknown)
        return item.rawType ? ofRawType(*item.rawType) : nullptr;
    // The first row of a wire type is the kind its items are read as.
    for (const ItemKind &kind : kKinds) {
        // Among the non-module rows only image is shared, by media and unsplash. Media comes
        // first, so every image item is read as media. Null comes back only when no row carries
        // the item's type.
        if (kind.type == item.type) return &kind;
    }
    return nullptr;
}

std::span<const ItemKind> ItemKind::all()
{
    // A view over the static table itself, in row order, which stays valid for the life of the
    // program. It includes the rows that are not offered, which are exactly video and traffic
    // because they have no entry. It also includes the five rows with a serviceKey: roundWeather,
    // roundReviews, roundStock, roundHoroscope and finance.
    return kKinds;
}

bool isKind(const PlaylistItem &item, KindId id)
{
    // Goes through ItemKind::of, so table order decides the answer. An image item found to be
    // media makes isKind(item, K::unsplash) false for every image, however it was added.
    const ItemKind *kind = ItemKind::of(item);
    // Any item that ItemKind::of cannot place gives false for every id, so a module unknown to the
    // table is of no kind.
    return kind && kind->id == id;
}

QString wireName(PlaylistItemType type)
{
    // Module rows are skipped. T::unknown, carried only by module rows, therefore finds no match
    // and falls through to "unknown". For a type that several rows share, the first row's wire
    // text is used. For T::image, media and unsplash both write "image", so the choice does not
    // change the text.
    for (const ItemKind &kind : ItemKind::all()) {
        if (kind.type == type && !kind.isModule()) return kind.wireType();
    }
    // Also reached for any type that no non-module row carries.
    return QStringLiteral("unknown");
}

PlaylistItemType typeFromWire(QStringView wire)
{
    // The reverse of wireName, over the non-module rows only. "image" gives T::image, from the
    // media row. A module's raw type such as "legal_board" or "round_clock" matches nothing here.
    for (const ItemKind &kind : ItemKind::all()) {
        if (!kind.isModule() && wire == QLatin1String(kind.wire)) return kind.type;
    }
    // The empty text, any text that differs only in case, and any raw type of a module all end up
    // here.
    return PlaylistItemType::unknown;
}

} // namespace vp
