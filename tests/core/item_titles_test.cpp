// Titles and summaries of programme items, the next birthday of a birthdays module, the
// transition table and the legal-notice board read out of an item.
#include "models/item_titles.h"
#include "models/item_transition.h"
#include "models/legal/legal_board_config.h"
#include "models/legal/legal_board_item.h"
#include "support/item_builders.h"
#include "support/qstring_printers.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <string>

using namespace vp;
using namespace Qt::StringLiterals;
using vp::test::itemOfKind;
using vp::test::moduleWith;

namespace {

// A fixed reference day, Sunday 10 May 2026, so that subtitles that depend on the date, such as
// the next birthday, give the same text on every run. For example, 14 July is 21 + 30 + 14 = 65
// days after it.
const QDate kToday(2026, 5, 10);

// One row of expectations: a built item and the exact title and subtitle it must produce when read
// on kToday.
struct Case
{
    // Used only to tag failure messages, so a failing row can be found in the long tables below.
    const char *name;
    PlaylistItem item;
    QString title;
    // A null QString compares equal to an empty one, so rows that expect no subtitle just leave it
    // as QString().
    QString subtitle;
};

// Checks each row three ways: titleOf alone, subtitleOf alone with kToday, and textsOf for both
// lines together. EXPECT rather than ASSERT lets every row run and report in one pass.
void expectCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        // titleOf takes no date, so only the subtitle may change with the day.
        EXPECT_EQ(titleOf(c.item), c.title) << c.name;
        EXPECT_EQ(subtitleOf(c.item, kToday), c.subtitle) << c.name;
        // Both lines at once read as each one alone.
        EXPECT_EQ(textsOf(c.item, kToday), (ItemTexts{c.title, c.subtitle})) << c.name;
    }
}

// The suffix that the rows expect on kinds the screen refreshes by itself. It starts with a space
// so it can be appended straight after the base text.
const QString live = u" (mise à jour automatique par l'écran)"_s;

} // namespace

// Built-in types, each built by itemOfKind with a lambda that fills only the fields that matter.
// The themed rows expect " · thème clair" after the rest for a light theme and nothing for a dark
// one.
TEST(ItemTitles, ContentKinds)
{
    using T = PlaylistItemType;
    expectCases({
        {"image with path",
         itemOfKind(T::image, [](auto &i) { i.localFilePath = u"/d/vitrel_media/photo.jpg"_s; }),
         u"Image"_s, u"photo.jpg"_s},
        {"image with file name only",
         itemOfKind(T::image, [](auto &i) { i.fileName = u"a.png"_s; }), u"Image"_s, u"a.png"_s},
        {"image with neither", itemOfKind(T::image), u"Image"_s, QString()},
        {"video", itemOfKind(T::video, [](auto &i) { i.localFilePath = u"clip.mp4"_s; }),
         u"Vidéo"_s, u"clip.mp4"_s},
        {"text with background",
         itemOfKind(T::text,
                    [](auto &i) {
                        // A text item takes its own text as title, and a local background path
                        // turns the subtitle into a note about the background photo.
                        i.text = u"Bonjour"_s;
                        i.localFilePath = u"/d/bg.jpg"_s;
                    }),
         u"Bonjour"_s, u"Texte — photo de fond"_s},
        {"empty text, empty file name",
         itemOfKind(T::text,
                    [](auto &i) {
                        // With both text and file name empty, title and subtitle each fall back to
                        // the kind label.
                        i.text = QString();
                        i.fileName = QString();
                    }),
         u"Texte"_s, u"Texte"_s},
        {"clock without format", itemOfKind(T::clock), u"Horloge (HH:mm)"_s, u"Horloge"_s},
        {"clock with format", itemOfKind(T::clock, [](auto &i) { i.format = u"H'h'mm"_s; }),
         u"Horloge (H'h'mm)"_s, u"Horloge"_s},
        {"web page", itemOfKind(T::html, [](auto &i) { i.url = u"https://a.fr"_s; }), u"Page web"_s,
         u"https://a.fr"_s},
        {"touch web page, default duration",
         itemOfKind(T::html,
                    [](auto &i) {
                        // The durationSec left unset shows as the 15 s default in the touch note.
                        i.url = u"https://a.fr"_s;
                        i.htmlInteractive = true;
                    }),
         u"Page web tactile"_s, u"https://a.fr — navigation libre, 15s sans contact"_s},
        {"touch web page, 40 s",
         itemOfKind(T::html,
                    [](auto &i) {
                        // No url is set here, so the subtitle starts with an empty url and then
                        // the separator, which is why the expected text begins with a space.
                        i.htmlInteractive = true;
                        i.durationSec = 40;
                    }),
         u"Page web tactile"_s, u" — navigation libre, 40s sans contact"_s},
        {"weather, light",
         itemOfKind(T::weather,
                    [](auto &i) {
                        // The light theme comes after the live suffix; compare the dark reviews
                        // row below, where nothing is added.
                        i.city = u"Lyon"_s;
                        i.theme = u"light"_s;
                    }),
         u"Météo (Lyon)"_s, u"Météo"_s + live + u" · thème clair"_s},
        {"reviews, dark",
         itemOfKind(T::googleReviews,
                    [](auto &i) {
                        i.businessName = u"Chez Paul"_s;
                        i.theme = u"dark"_s;
                    }),
         u"Avis Google — Chez Paul"_s, u"Avis Google"_s + live},
        {"news without label",
         itemOfKind(T::rss,
                    [](auto &i) {
                        // Without a feed label the title falls back to "RSS" and the subtitle
                        // shows the feed address.
                        i.feedLabel = QString();
                        i.feedUrl = u"https://f.fr/rss"_s;
                    }),
         u"Actualités — RSS"_s, u"https://f.fr/rss"_s},
        {"departures", itemOfKind(T::sncf, [](auto &i) { i.stationLabel = u"Lyon Part-Dieu"_s; }),
         u"Départs SNCF — Lyon Part-Dieu"_s, u"Départs en direct"_s + live},
        {"arrivals, light",
         itemOfKind(T::sncfArrivals,
                    [](auto &i) {
                        // Same shape as departures, plus the theme note after the live suffix.
                        i.stationLabel = u"Nantes"_s;
                        i.theme = u"light"_s;
                    }),
         u"Arrivées SNCF — Nantes"_s, u"Arrivées en direct"_s + live + u" · thème clair"_s},
        {"stock without label",
         itemOfKind(T::stock,
                    [](auto &i) {
                        // With no label, the symbol is used in both lines.
                        i.stockLabel = QString();
                        i.stockSymbol = u"AIR.PA"_s;
                    }),
         u"Bourse — AIR.PA"_s, u"AIR.PA"_s},
        {"calendar without label",
         itemOfKind(T::calendar, [](auto &i) { i.calendarId = u"abc@group"_s; }),
         u"Calendrier — abc@group"_s, u"5 événement(s)"_s + live},
        {"calendar, 8 events, light",
         itemOfKind(T::calendar,
                    [](auto &i) {
                        // maxEvents replaces the count of 5 that the unlabelled calendar row
                        // expects when it is unset.
                        i.calendarLabel = u"Mairie"_s;
                        i.maxEvents = 8;
                        i.theme = u"light"_s;
                    }),
         u"Calendrier — Mairie"_s, u"8 événement(s)"_s + live + u" · thème clair"_s},
        {"channel, 3 videos",
         itemOfKind(T::youtube,
                    [](auto &i) {
                        // A count of 3 gives a plural rotation text; with no count the row below
                        // expects the singular "Dernière vidéo".
                        i.youtubeChannelLabel = u"Chaîne"_s;
                        i.youtubeVideoCount = 3;
                    }),
         u"YouTube — Chaîne"_s, u"3 dernières vidéos, en rotation"_s + live},
        {"channel without label or count",
         itemOfKind(T::youtube, [](auto &i) { i.youtubeChannelId = u"UCx"_s; }), u"YouTube — UCx"_s,
         u"Dernière vidéo"_s + live},
        {"funeral, first name only",
         itemOfKind(T::funeral,
                    [](auto &i) {
                        // With no header text the subtitle is "Hommage", and enabling occupancy
                        // appends the free/occupied note.
                        i.funeralFirstName = u"Jean"_s;
                        i.funeralHeaderText = QString();
                        i.funeralOccupancyEnabled = true;
                    }),
         u"Chambre funéraire — Jean"_s, u"Hommage · libre / occupé"_s},
        {"funeral with header",
         itemOfKind(T::funeral,
                    [](auto &i) {
                        // A header text replaces the whole subtitle, and first and last names are
                        // joined by a space in the title.
                        i.funeralFirstName = u"Jean"_s;
                        i.funeralLastName = u"Morel"_s;
                        i.funeralHeaderText = u"In memoriam"_s;
                    }),
         u"Chambre funéraire — Jean Morel"_s, u"In memoriam"_s},
        {"countdown without label",
         itemOfKind(T::countdown,
                    [](auto &i) {
                        // The blank label leaves the title ending at the dash. The daily mode
                        // turns the target into "Chaque jour à …".
                        i.countdownMode = u"daily"_s;
                        i.countdownTarget = u"08:00"_s;
                    }),
         u"Compte à rebours —"_s, u"Chaque jour à 08:00"_s},
        {"countdown with background file",
         itemOfKind(T::countdown,
                    [](auto &i) {
                        // In "once" mode the target string is shown as stored, with no date
                        // formatting. A bare fileName is enough for the background note.
                        i.countdownLabel = u"Soldes"_s;
                        i.countdownMode = u"once"_s;
                        i.countdownTarget = u"2026-06-01T09:00"_s;
                        i.fileName = u"bg.jpg"_s;
                    }),
         u"Compte à rebours — Soldes"_s, u"Vers le 2026-06-01T09:00 — photo de fond"_s},
        {"QR code, blank label",
         itemOfKind(T::qrCode,
                    [](auto &i) {
                        // A label made only of spaces counts as blank, so the title keeps the dash
                        // with nothing after it.
                        i.qrLabel = u"  "_s;
                        i.qrUrl = u"https://q.fr"_s;
                    }),
         u"QR code —"_s, u"https://q.fr"_s},
        {"key figure without label", itemOfKind(T::kpi), u"Chiffre-clé — Google Sheet"_s,
         u"Mise à jour automatique par l'écran"_s},
        {"menu", itemOfKind(T::menu, [](auto &i) { i.menuLabel = u"Cantine"_s; }),
         u"Menu du jour — Cantine"_s,
         u"Jour (et service) actuel choisi automatiquement par l'écran"_s},
        {"traffic, light",
         itemOfKind(T::traffic,
                    [](auto &i) {
                        // Origin and destination are joined by an arrow. This kind has its own
                        // refresh text and takes the theme note.
                        i.trafficOriginLabel = u"Gare"_s;
                        i.trafficDestinationLabel = u"Aéroport"_s;
                        i.theme = u"light"_s;
                    }),
         u"Trafic — Gare → Aéroport"_s,
         u"Mise à jour automatique par l'écran (~30 min) · thème clair"_s},
        {"horoscope", itemOfKind(T::horoscope), u"Horoscope"_s,
         u"Les 12 signes, mis à jour automatiquement par l'écran"_s},
        {"meeting room without label",
         itemOfKind(T::meetingRoom,
                    [](auto &i) {
                        // An empty room label falls back to the calendar id in the title.
                        i.meetingRoomLabel = QString();
                        i.meetingRoomCalendarId = u"salle@x.fr"_s;
                        i.theme = u"light"_s; // not a themed kind
                    }),
         u"Salle de réunion — salle@x.fr"_s, u"Statut + réservation en direct"_s + live},
    });
}

// Modules are built by moduleWith from a raw type, a settings key and a JSON text. Mistyped or
// wrongly shaped values only drop a part from these texts. World-clock cities without a name, or
// given as strings, are skipped. A non-boolean "quote" still counts as shown. A Canva "pages" list
// of 3 outweighs "pageCount" 9. A social feed "perPost" of 6.9 truncates to 6, and the string "4"
// count falls back to 3. The kiosk server name keeps its trailing space. Door-sign presence "yes"
// and a numeric code add nothing.
TEST(ItemTitles, LegalBoardsInfoModulesAndServiceModules)
{
    // The commune name is trimmed. Of three rubric entries, the string one is not counted, giving
    // 2. Of three documents, only the one with a text file name and a rubric id is counted, giving
    // 1.
    PlaylistItem board = moduleWith("legal_board", "legal", R"({
        "communeName": "  Saint-Genis  ",
        "rubrics": [{"name": "État civil"}, "not a rubric", {"id": "r2"}],
        "documents": [{"fileName": "a.pdf", "rubricId": "r2"}, {"fileName": "b.pdf"},
                      {"fileName": 3, "rubricId": "r2"}]})");
    // Counts are grouped by thousands.
    std::string documents;
    // The comma goes only before the second and later entries, so the built array stays valid
    // JSON.
    for (int d = 0; d < 1234; ++d)
        documents += (d ? ", " : "") + std::string(R"({"fileName": "d.pdf", "rubricId": "r"})");
    // A single rubric "r" that every document points to, so all 1234 documents count and the total
    // shows as "1 234" with a narrow no-break space.
    const std::string manyText = R"({"rubrics": [{"id": "r"}], "documents": [)" + documents + "]}";
    // manyText is a named string that outlives this call, so the pointer from c_str() stays valid
    // while the settings are read.
    const PlaylistItem manyDocuments = moduleWith("legal_board", "legal", manyText.c_str());
    // Settings that are not a map, and a numeric commune name, only give the bare title and zero
    // counts here. LegalBoardConfig::fromItem throws on the same numeric commune. Finance ignores
    // a "crypto" that is not a list, and a blank title leaves no subtitle at all.
    expectCases({
        {"board whose settings are not a map", moduleWith("legal_board", "legal", "5"),
         u"Affichage légal"_s, u"0 rubrique · 0 document"_s},
        {"board", board, u"Affichage légal — Saint-Genis"_s, u"2 rubriques · 1 document"_s},
        {"board of thousands of documents", manyDocuments, u"Affichage légal"_s,
         u"1 rubrique · 1\u202F234 documents"_s},
        {"board with a mistyped commune",
         moduleWith("legal_board", "legal", R"({"communeName": 4})"), u"Affichage légal"_s,
         u"0 rubrique · 0 document"_s},
        {"world clock", moduleWith("world_clock", "world", R"({"style": "digital",
             "cities": [{"name": "Paris"}, {"tz": "x"}, "Rome", {"name": "Tokyo"}]})"),
         u"Horloge mondiale — Paris, Tokyo"_s,
         u"heure en chiffres · heure de chaque ville calculée par l'écran"_s},
        {"round world clock", moduleWith("round_world_clock", "round"), u"Horloge mondiale ronde"_s,
         u"Pour écran rond · aiguilles · heure de chaque ville calculée par l'écran"_s},
        {"day information",
         moduleWith("day_info", "day", R"({"ephemeride": false, "quote": "yes"})"), u"Le jour"_s,
         u"fête du jour · citation · le saviez-vous ?"_s},
        {"round day", moduleWith("round_day", "round", R"({"ephemeride": true, "fact": false})"),
         u"Le jour (rond)"_s, u"Pour écran rond · fête du jour · citation"_s},
        {"birthdays, nobody", moduleWith("birthdays", "birthdays", R"({"people": []})"),
         u"Anniversaires — 0 personne"_s, u"affiché le jour J seulement"_s},
        {"round birthdays, two people", moduleWith("round_birthdays", "round", R"({"people": [
             {"name": "Léa", "day": 14, "month": 7}, {"name": "Marc", "day": 2, "month": 9}]})"),
         u"Anniversaires (rond) — 2 personnes"_s,
         u"Pour écran rond · prochain : Léa, 14 juil. · sauté les autres jours"_s},
        {"finance", moduleWith("finance", "finance", R"({"title": " CAC ", "stocks": [1, 2],
             "currencies": [1], "crypto": "x"})"),
         u"Finance — CAC"_s, u"2 titres · 1 devise"_s},
        {"empty finance", moduleWith("finance", "finance", R"({"title": "  "})"), u"Finance"_s,
         QString()},
        {"funeral availability",
         moduleWith("availability", "availability", R"({"kind": "funeral", "rooms": [1, 2, 3]})"),
         u"Synthèse de disponibilité — Nos salons (3)"_s,
         u"Salons funéraires · lus sur les écrans des salons, chaque minute"_s},
        {"room availability",
         moduleWith("availability", "availability", R"({"title": " Étage 2 ", "rooms": "x"})"),
         u"Synthèse de disponibilité — Étage 2 (0)"_s,
         u"Salles de réunion · agendas lus par l'écran, chaque minute"_s},
        {"door sign, everything", moduleWith("door_sign", "door", R"({"name": "Bureau 12",
             "calendarId": "c", "provider": "ms365", "presence": true, "code": "1234"})"),
         u"Plaque de porte — Bureau 12"_s,
         u"Tablette tactile · agenda Microsoft 365 · statut Teams · code pour changer l'état"_s},
        {"door sign, blanks", moduleWith("door_sign", "door", R"({"name": " ", "role": " Accueil ",
             "calendarId": "  ", "presence": "yes", "code": 5})"),
         u"Plaque de porte"_s, u"Accueil"_s},
        {"door sign, Google agenda", moduleWith("door_sign", "door", R"({"calendarId": "c"})"),
         u"Plaque de porte"_s, u"Tablette tactile · agenda Google"_s},
        {"Canva pages", moduleWith("canva", "canva", R"({"title": "Menu", "pages": [1, 2, 3],
             "pageCount": 9, "perPage": 8})"),
         u"Canva · Menu"_s, u"3 pages · 8 s chacune · mise à jour toutes les heures"_s},
        {"Canva of thousands of pages", moduleWith("canva", "canva", R"({"pageCount": 25000,
             "perPage": 1200})"),
         u"Design Canva"_s,
         u"25\u202F000 pages · 1\u202F200 s chacune · mise à jour toutes les heures"_s},
        {"Canva video", moduleWith("canva", "canva", R"({"kind": "video", "auto": false})"),
         u"Design Canva"_s, u"vidéo · sans mise à jour automatique"_s},
        {"Canva single page", moduleWith("canva", "canva", R"({"pageCount": 1})"),
         u"Design Canva"_s, u"image · mise à jour toutes les heures"_s},
        {"social feed", moduleWith("social_feed", "social", R"({"pageName": "Mairie",
             "source": "instagram", "count": 1, "perPost": 6.9, "video": true, "sound": true})"),
         u"Mes publications — Mairie"_s,
         u"Instagram · 1 dernière publication · 6 s chacune · vidéos lues avec le son · mise à "
         u"jour toutes les heures"_s},
        {"social feed defaults", moduleWith("social_feed", "social", R"({"count": "4"})"),
         u"Mes publications"_s,
         u"Facebook et Instagram · 3 dernières publications · 10 s chacune · vidéos lues · mise à "
         u"jour toutes les heures"_s},
        {"social feed, still videos", moduleWith("social_feed", "social", R"({"source": "tiktok",
             "count": 2, "video": false, "sound": true})"),
         u"Mes publications"_s,
         u"TikTok · 2 dernières publications · 10 s chacune · vidéos en image · mise à jour "
         u"toutes les heures"_s},
        {"kiosk", moduleWith("queue_kiosk", "kiosk", R"({"server": {"name": "Accueil "},
             "askName": false})"),
         u"Borne à tickets — salle d’attente : Accueil "_s, u"impression du ticket"_s},
        {"kiosk, nothing asked", moduleWith("queue_kiosk", "kiosk", R"({"server": {"name": ""},
             "askName": false, "print": false})"),
         u"Borne à tickets"_s, QString()},
        {"queue", moduleWith("queue", "queue", R"({"queues": [{"letter": "A"}, {"letter": "B"}],
             "desks": [1, 2]})"),
         u"File d'attente — A, B"_s, u"2 guichets · appel depuis la fiche de l'écran"_s},
        {"queue, empty", moduleWith("queue", "queue"), u"File d'attente"_s,
         u"0 guichet · appel depuis la fiche de l'écran"_s},
    });
}

// Round modules share the "Pour écran rond" prefix. Items that match no kind get a generic title
// and a read-only note.
TEST(ItemTitles, RoundModulesAndUnknownItems)
{
    // The subtitle expected from several round modules that the screen refreshes itself.
    const QString auto_ = u"Pour écran rond · mis à jour automatiquement par l'écran"_s;
    // A round clock with non-map settings falls back to hands. The weather city is trimmed and cut
    // at the comma, so ", FR" leaves no city. Date targets written with 'T' or a space both print
    // as dd/MM/yyyy HH:mm, while a number or unreadable text prints "?". Round finance adds
    // currencies to crypto, for example 3 + 1 = 4. A map of currencies counts as 0, leaving 1.
    expectCases({
        {"digital round clock", moduleWith("round_clock", "round", R"({"style": "digital"})"),
         u"Horloge ronde — chiffres"_s, u"Pour écran rond · heure de Paris en direct"_s},
        {"round clock, settings not a map", moduleWith("round_clock", "round", "[1]"),
         u"Horloge ronde — aiguilles"_s, u"Pour écran rond · heure de Paris en direct"_s},
        {"round weather", moduleWith("round_weather", "round", R"({"city": " Lyon , FR"})"),
         u"Météo du jour (ronde) — Lyon"_s,
         u"Pour écran rond · mise à jour automatique par l'écran"_s},
        {"round weather without city", moduleWith("round_weather", "round", R"({"city": ", FR"})"),
         u"Météo du jour (ronde)"_s, u"Pour écran rond · mise à jour automatique par l'écran"_s},
        {"daily round countdown",
         moduleWith("round_countdown", "round",
                    R"({"title": "  ", "mode": "daily", "target": "07:30"})"),
         u"Compte à rebours rond"_s, u"Pour écran rond · chaque jour à 07:30"_s},
        {"round countdown to a date",
         moduleWith("round_countdown", "round",
                    R"({"title": "Fête", "target": "2026-07-14T22:00:00"})"),
         u"Compte à rebours rond — Fête"_s, u"Pour écran rond · jusqu’au 14/07/2026 22:00"_s},
        {"round countdown, spaced date",
         moduleWith("round_countdown", "round", R"({"target": "2026-07-14 22:00"})"),
         u"Compte à rebours rond"_s, u"Pour écran rond · jusqu’au 14/07/2026 22:00"_s},
        {"round countdown, number target",
         moduleWith("round_countdown", "round", R"({"target": 5})"), u"Compte à rebours rond"_s,
         u"Pour écran rond · jusqu’au ?"_s},
        {"round countdown, unreadable",
         moduleWith("round_countdown", "round", R"({"target": "bientôt"})"),
         u"Compte à rebours rond"_s, u"Pour écran rond · jusqu’au ?"_s},
        {"round key figure, number title", moduleWith("round_kpi", "round", R"({"title": 5})"),
         u"Chiffre-clé en jauge"_s, auto_},
        {"round reviews", moduleWith("round_reviews", "round", R"({"name": "Chez Paul"})"),
         u"Avis Google en étoiles — Chez Paul"_s, auto_},
        {"round QR", moduleWith("round_qr", "round", R"({"top": "Menu", "url": "https://m.fr"})"),
         u"QR code rond — Menu"_s, u"Pour écran rond · https://m.fr"_s},
        {"round message", moduleWith("round_message", "round", R"({"big": "Bienvenue"})"),
         u"Message court — Bienvenue"_s, u"Pour écran rond"_s},
        {"round brand, blank ring",
         moduleWith("round_brand", "round", R"({"ring": " ", "label": "Maison"})"),
         u"Écran de marque — Maison"_s, u"Pour écran rond"_s},
        {"round stock", moduleWith("round_stock", "round", R"({"symbol": "AIR"})"),
         u"Cadran Bourse — AIR"_s, auto_},
        {"round finance, 3 + 1", moduleWith("round_finance", "round", R"({"title": "X",
             "currencies": ["a", "b", "c"], "crypto": ["d"]})"),
         u"Cours des monnaies (rond)"_s, u"Pour écran rond · 4 monnaies, une par page"_s},
        {"round finance, a map of currencies",
         moduleWith("round_finance", "round", R"({"currencies": {}, "crypto": ["d"]})"),
         u"Cours des monnaies (rond)"_s, u"Pour écran rond · 1 monnaie, une par page"_s},
        {"round horoscope", moduleWith("round_horoscope", "round"), u"Horoscope (rond)"_s,
         u"Pour écran rond · un signe par page, mis à jour chaque jour"_s},
        {"unrecognised raw type", moduleWith("weird_thing"), u"Élément (weird_thing)"_s,
         u"Non modifiable dans cette version de l'appli"_s},
        {"no raw type", itemOfKind(PlaylistItemType::unknown), u"Élément (type inconnu)"_s,
         u"Non modifiable dans cette version de l'appli"_s},
    });
}

// The nearest birthday on or after the given day, with its distance in calendar days. This test
// does not use the file-level kToday row table.
TEST(NextBirthday, PicksTheNearestDateFromToday)
{
    // A local Case that hides the file-level one, holding the expected person, the stored day and
    // month, and the distance.
    struct Case
    {
        const char *name;
        QDate today;
        const char *people;
        // nullopt means no entry is usable, and then the zeros below are never compared.
        std::optional<QString> who;
        int day = 0;
        int month = 0;
        int daysAway = 0;
    };
    // The expected numbers in these rows work out as follows. On 20 Feb 2026, a 29 February
    // birthday falls on 28 February, 8 days away, but its day stays 29. On 1 Mar 2026 it is 364
    // days to 28 Feb 2027. 31 April from the 15th lands on 30 April, 15 days away. 9 May from 10
    // May is 364 days away in 2027.
    const Case cases[] = {
        {"today's birthday", kToday,
         R"([{"name": "Demain", "day": 11, "month": 5}, {"name": "Jour J", "day": 10, "month": 5}])",
         u"Jour J"_s, 10, 5, 0},
        {"yesterday's goes to next year", kToday, R"([{"name": "Hier", "day": 9, "month": 5}])",
         u"Hier"_s, 9, 5, 364},
        {"29 February in a common year", QDate(2026, 2, 20),
         R"([{"name": "Bissextile", "day": 29, "month": 2}])", u"Bissextile"_s, 29, 2, 8},
        {"29 February just gone", QDate(2026, 3, 1),
         R"([{"name": "Bissextile", "day": 29, "month": 2}])", u"Bissextile"_s, 29, 2, 364},
        {"day 31 of a 30-day month", QDate(2026, 4, 15),
         R"([{"name": "Avril", "day": 31, "month": 4}])", u"Avril"_s, 31, 4, 15},
        {"reals are truncated", kToday, R"([{"name": "Réel", "day": 14.9, "month": 7.2}])",
         u"Réel"_s, 14, 7, 65},
        {"equal dates: the earlier entry", kToday,
         R"([{"name": "Premier", "day": 12, "month": 5}, {"name": "Second", "day": 12, "month": 5}])",
         u"Premier"_s, 12, 5, 2},
        {"entries out of range or mistyped", kToday, R"([
             {"name": "Mois 0", "day": 1, "month": 0}, {"name": "Mois 13", "day": 1, "month": 13},
             {"name": "Jour 0", "day": 0, "month": 6}, {"name": "Jour 32", "day": 32, "month": 6},
             {"name": 7, "day": 1, "month": 6}, {"name": "Texte", "day": "1", "month": 6},
             {"name": "Sans mois", "day": 1}, "Paul", null])",
         std::nullopt},
    };
    for (const Case &c : cases) {
        const auto next = nextBirthday(Json::parse(c.people), c.today);
        // ASSERT leaves the whole test on a mismatch, so later rows are not run, and next is never
        // dereferenced when empty.
        ASSERT_EQ(next.has_value(), c.who.has_value()) << c.name;
        // Rows expecting no birthday have nothing more to compare.
        if (!next) continue;
        EXPECT_EQ(next->name, *c.who) << c.name;
        EXPECT_EQ(next->day, c.day) << c.name;
        EXPECT_EQ(next->month, c.month) << c.name;
        EXPECT_EQ(next->daysAway, c.daysAway) << c.name;
    }
}

TEST(NextBirthday, SubtitleKeepsTheStoredDay)
{
    // 29 February stored for someone, read on 1 February of a common year.
    const PlaylistItem birthdays = moduleWith(
        "birthdays", "birthdays", R"({"people": [{"name": "Zoé", "day": 29, "month": 2}]})");
    // The subtitle names the stored 29th, with the abbreviated French month, even though the date
    // counted that year is the 28th.
    EXPECT_EQ(subtitleOf(birthdays, QDate(2027, 2, 1)),
              u"prochain : Zoé, 29 févr. · sauté les autres jours"_s);
}

// The night the clocks go forward lasts 23 hours. Measured in elapsed time, the 29th and the
// 30th of March would both be one day away and the first entry, the 30th, would be named.
TEST(NextBirthday, CountsCalendarDaysAcrossTheSpringChange)
{
    // Sets the process time zone for the rest of this scope. Sunday 29 March 2026 is the night the
    // clocks go forward in Paris.
    test::ScopedTimeZone paris("Europe/Paris");
    // The 30th is listed first, so a tie on distance would name it, because equal dates keep the
    // earlier entry.
    const Json people = Json::parse(R"([{"name": "Lundi", "day": 30, "month": 3},
                                        {"name": "Dimanche", "day": 29, "month": 3}])");
    // From Saturday the 28th, Sunday the 29th is 1 calendar day away and Monday the 30th is 2.
    const auto next = nextBirthday(people, QDate(2026, 3, 28));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->name, u"Dimanche"_s);
    EXPECT_EQ(next->daysAway, 1);
}

// The transition table, and how stored ids that it does not hold are read.
TEST(ItemTransition, UnknownTransitionsCountAsStill)
{
    // The table has exactly ten entries, and the label at index 8 is checked by position.
    ASSERT_EQ(ItemTransition::all().size(), 10);
    EXPECT_EQ(ItemTransition::all().at(8).label, u"Iris (cercle qui s’ouvre)"_s);
    // An id in the table passes through effective unchanged.
    EXPECT_EQ(ItemTransition::effective(u"cover_right"_s), u"cover_right"_s);
    EXPECT_EQ(ItemTransition::labelOf(u"cover_right"_s), u"Recouvrement vers la droite"_s);
    // An empty value, an id not in the table and an upper-case spelling all read as "none" and its
    // label.
    for (const std::optional<QString> &other :
         {std::optional<QString>(), std::optional(u"zoom"_s), std::optional(u"FADE"_s)}) {
        EXPECT_EQ(ItemTransition::effective(other), u"none"_s);
        EXPECT_EQ(ItemTransition::labelOf(other), u"Immobile"_s);
    }
}

// A legal board needs both the raw type "legal_board" and an item that is a module.
TEST(LegalBoard, RecognisedByKindAndRawType)
{
    EXPECT_TRUE(LegalBoardItem::isLegalBoard(moduleWith("legal_board")));
    // A different raw type is refused even though it matches the settings key used elsewhere.
    EXPECT_FALSE(LegalBoardItem::isLegalBoard(moduleWith("legal")));
    PlaylistItem text = itemOfKind(PlaylistItemType::text);
    // A text item given the same raw type is still refused, because the kind also counts.
    text.rawType = u"legal_board"_s;
    EXPECT_FALSE(LegalBoardItem::isLegalBoard(text));
}

// Documents need a file name and a rubric id to be kept. Missing fields get defaults or generated
// ids.
TEST(LegalBoard, ReadsRubricsDocumentsAndFiles)
{
    // Rubrics given as a map yield no rubrics rather than an error. Of the five documents, the one
    // without a file name, the one with a null rubric and the bare number are dropped, leaving 2.
    PlaylistItem item = moduleWith("legal_board", "legal", R"({
        "communeName": "Brens",
        "rubrics": {"not": "a list"},
        "documents": [
            {"id": "d1", "rubricId": "r1", "fileName": "Arrete.PDF", "sizeBytes": 1234.9},
            {"rubricId": "r1", "fileName": "affiche.jpg", "title": "Affiche", "kind": "image"},
            {"rubricId": "r1"}, {"fileName": "x.pdf", "rubricId": null}, 12]})");
    // The map from file name to local path. The numeric value under "n" is left out of
    // board.files.
    item.extra["_legalFiles"] =
        Json::parse(R"({"Arrete.PDF": "/d/a.pdf", "n": 5, "affiche.jpg": "/d/b.jpg"})");

    // A null QDateTime is passed for the time argument, and none of the fields checked here depend
    // on it.
    const LegalBoardConfig board = LegalBoardConfig::fromItem(item, QDateTime{});
    EXPECT_EQ(board.communeName, u"Brens"_s);
    EXPECT_TRUE(board.rubrics.isEmpty());
    ASSERT_EQ(board.documents.size(), 2);
    EXPECT_EQ(board.documents[0].id, u"d1"_s);
    // No kind is stored, and "pdf" comes from the ".PDF" file name.
    EXPECT_EQ(board.documents[0].kind, u"pdf"_s);
    // A document with no title gets "Document".
    EXPECT_EQ(board.documents[0].title, u"Document"_s);
    // The real 1234.9 is truncated to 1234.
    EXPECT_EQ(board.documents[0].sizeBytes, 1234);
    EXPECT_EQ(board.documents[1].title, u"Affiche"_s);
    EXPECT_EQ(board.documents[1].kind, u"image"_s);
    // An id is made up when none is stored.
    EXPECT_FALSE(board.documents[1].id.isEmpty());
    const QList<std::pair<QString, QString>> files = {{u"Arrete.PDF"_s, u"/d/a.pdf"_s},
                                                      {u"affiche.jpg"_s, u"/d/b.jpg"_s}};
    EXPECT_EQ(board.files, files);

    // An empty object for the first rubric shows every default. The second sets each field, but
    // its color and default duration are not checked.
    const Json rubrics = Json::parse(R"([{}, {"id": "r9", "name": "Urbanisme", "picto": "maison",
        "iconBg": "white", "color": "#2F9E62", "defaultDuration": "10d", "parentId": "r1"}])");
    // Edits the settings stored under "legal" in place and reads the board again.
    item.extra["legal"]["rubrics"] = rubrics;
    const LegalBoardConfig withRubrics = LegalBoardConfig::fromItem(item, QDateTime{});
    ASSERT_EQ(withRubrics.rubrics.size(), 2);
    const LegalRubric &plain = withRubrics.rubrics[0];
    EXPECT_FALSE(plain.id.isEmpty());
    EXPECT_EQ(plain.name, u"Rubrique"_s);
    // The defaults an empty rubric gets: icon background "color", a blue colour, a duration of
    // "2m" and no parent.
    EXPECT_EQ(plain.iconBg, u"color"_s);
    EXPECT_EQ(plain.color, u"#2C5D8A"_s);
    EXPECT_EQ(plain.defaultDuration, u"2m"_s);
    EXPECT_FALSE(plain.parentId);
    const LegalRubric &full = withRubrics.rubrics[1];
    EXPECT_EQ(full.id, u"r9"_s);
    EXPECT_EQ(full.picto, u"maison"_s);
    EXPECT_EQ(full.iconBg, u"white"_s);
    EXPECT_EQ(full.parentId, u"r1"_s);
}

// Settings that are not a map give an empty board but still carry the files map.
TEST(LegalBoard, SettingsThatAreNotAMapGiveAnEmptyBoardWithItsFiles)
{
    PlaylistItem item = moduleWith("legal_board", "legal", R"(["x"])");
    item.extra["_legalFiles"] = Json::parse(R"({"logo.png": "/d/logo.png"})");
    const LegalBoardConfig board = LegalBoardConfig::fromItem(item, QDateTime{});
    EXPECT_TRUE(board.communeName.isEmpty());
    EXPECT_TRUE(board.rubrics.isEmpty());
    EXPECT_TRUE(board.documents.isEmpty());
    ASSERT_EQ(board.files.size(), 1);
    EXPECT_EQ(board.files[0].second, u"/d/logo.png"_s);

    // An item with no "_legalFiles" entry gives no files.
    EXPECT_TRUE(LegalBoardConfig::fromItem(moduleWith("legal_board"), QDateTime{}).files.isEmpty());
}

// Unlike the title texts, which only drop a mistyped value, building the board config throws
// JsonTypeError for a wrong type in the commune, a rubric name or a document title.
TEST(LegalBoard, MistypedSettingsAreAnError)
{
    for (const char *legal :
         {R"({"communeName": 4})", R"({"rubrics": [{"name": true}]})",
          R"({"documents": [{"fileName": "a", "rubricId": "r", "title": 1}]})"}) {
        EXPECT_THROW(
            LegalBoardConfig::fromItem(moduleWith("legal_board", "legal", legal), QDateTime{}),
            JsonTypeError)
            << legal;
    }
}
