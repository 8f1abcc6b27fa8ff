/*
 * Holds a fixed list of cities, each with its country and time zone identifier, and searches it as
 * the user types. The list is built once, on first use. A second list holds the same names and
 * countries passed through foldForSearch; it is also built once and is read by the same index as
 * the first. The search folds the typed text the same way and looks for it as a substring of
 * either folded field. Hits come in list order and stop at kWorldCityHits, and
 * showsMissingCityHint tells the dialog when non-blank text found nothing.
 */
#include "models/modules/world_city.h"

#include "utils/fold_for_search.h"

namespace vp {

// The function-local static is built on the first call, and C++ makes that one-time start
// thread-safe. The returned reference stays valid for the rest of the program.
const QList<WorldCityChoice> &worldCities()
{
    // Each row holds the display name and country as French text, followed by an IANA time zone
    // identifier. Row order is the order in which results appear, so when more than kWorldCityHits
    // rows match, the earlier rows win. foldedCities copies this list by index, so the two must
    // always keep the same length and order. Several rows share one zone identifier, so a zone
    // alone does not identify a city, and the same name may appear with different countries.
    static const QList<WorldCityChoice> cities = {
        {QStringLiteral("Paris"), QStringLiteral("France"), QStringLiteral("Europe/Paris")},
        {QStringLiteral("Pointe-à-Pitre"), QStringLiteral("Guadeloupe"),
         QStringLiteral("America/Martinique")},
        {QStringLiteral("Fort-de-France"), QStringLiteral("Martinique"),
         QStringLiteral("America/Martinique")},
        {QStringLiteral("Cayenne"), QStringLiteral("Guyane"), QStringLiteral("America/Cayenne")},
        {QStringLiteral("Saint-Denis"), QStringLiteral("La Réunion"), QStringLiteral("Asia/Dubai")},
        {QStringLiteral("Mamoudzou"), QStringLiteral("Mayotte"), QStringLiteral("Africa/Nairobi")},
        {QStringLiteral("Nouméa"), QStringLiteral("Nouvelle-Calédonie"),
         QStringLiteral("Pacific/Noumea")},
        {QStringLiteral("Papeete"), QStringLiteral("Polynésie française"),
         QStringLiteral("Pacific/Tahiti")},
        {QStringLiteral("Saint-Pierre"), QStringLiteral("Saint-Pierre-et-Miquelon"),
         QStringLiteral("America/Miquelon")},
        {QStringLiteral("Londres"), QStringLiteral("Royaume-Uni"), QStringLiteral("Europe/London")},
        {QStringLiteral("Dublin"), QStringLiteral("Irlande"), QStringLiteral("Europe/Dublin")},
        {QStringLiteral("Lisbonne"), QStringLiteral("Portugal"), QStringLiteral("Europe/Lisbon")},
        {QStringLiteral("Madrid"), QStringLiteral("Espagne"), QStringLiteral("Europe/Madrid")},
        {QStringLiteral("Barcelone"), QStringLiteral("Espagne"), QStringLiteral("Europe/Madrid")},
        {QStringLiteral("Bruxelles"), QStringLiteral("Belgique"),
         QStringLiteral("Europe/Brussels")},
        {QStringLiteral("Amsterdam"), QStringLiteral("Pays-Bas"),
         QStringLiteral("Europe/Brussels")},
        {QStringLiteral("Luxembourg"), QStringLiteral("Luxembourg"),
         QStringLiteral("Europe/Brussels")},
        {QStringLiteral("Monaco"), QStringLiteral("Monaco"), QStringLiteral("Europe/Paris")},
        {QStringLiteral("Genève"), QStringLiteral("Suisse"), QStringLiteral("Europe/Zurich")},
        {QStringLiteral("Zurich"), QStringLiteral("Suisse"), QStringLiteral("Europe/Zurich")},
        {QStringLiteral("Berlin"), QStringLiteral("Allemagne"), QStringLiteral("Europe/Berlin")},
        {QStringLiteral("Francfort"), QStringLiteral("Allemagne"), QStringLiteral("Europe/Berlin")},
        {QStringLiteral("Munich"), QStringLiteral("Allemagne"), QStringLiteral("Europe/Berlin")},
        {QStringLiteral("Rome"), QStringLiteral("Italie"), QStringLiteral("Europe/Rome")},
        {QStringLiteral("Milan"), QStringLiteral("Italie"), QStringLiteral("Europe/Rome")},
        {QStringLiteral("Vienne"), QStringLiteral("Autriche"), QStringLiteral("Europe/Vienna")},
        {QStringLiteral("Prague"), QStringLiteral("Tchéquie"), QStringLiteral("Europe/Prague")},
        {QStringLiteral("Varsovie"), QStringLiteral("Pologne"), QStringLiteral("Europe/Warsaw")},
        {QStringLiteral("Budapest"), QStringLiteral("Hongrie"), QStringLiteral("Europe/Budapest")},
        {QStringLiteral("Copenhague"), QStringLiteral("Danemark"), QStringLiteral("Europe/Berlin")},
        {QStringLiteral("Oslo"), QStringLiteral("Norvège"), QStringLiteral("Europe/Berlin")},
        {QStringLiteral("Stockholm"), QStringLiteral("Suède"), QStringLiteral("Europe/Berlin")},
        {QStringLiteral("Helsinki"), QStringLiteral("Finlande"), QStringLiteral("Europe/Helsinki")},
        {QStringLiteral("Athènes"), QStringLiteral("Grèce"), QStringLiteral("Europe/Athens")},
        {QStringLiteral("Bucarest"), QStringLiteral("Roumanie"),
         QStringLiteral("Europe/Bucharest")},
        {QStringLiteral("Kyiv"), QStringLiteral("Ukraine"), QStringLiteral("Europe/Kyiv")},
        {QStringLiteral("Istanbul"), QStringLiteral("Turquie"), QStringLiteral("Europe/Istanbul")},
        {QStringLiteral("Moscou"), QStringLiteral("Russie"), QStringLiteral("Europe/Moscow")},
        {QStringLiteral("Casablanca"), QStringLiteral("Maroc"),
         QStringLiteral("Africa/Casablanca")},
        {QStringLiteral("Rabat"), QStringLiteral("Maroc"), QStringLiteral("Africa/Casablanca")},
        {QStringLiteral("Alger"), QStringLiteral("Algérie"), QStringLiteral("Africa/Algiers")},
        {QStringLiteral("Tunis"), QStringLiteral("Tunisie"), QStringLiteral("Africa/Tunis")},
        {QStringLiteral("Le Caire"), QStringLiteral("Égypte"), QStringLiteral("Africa/Cairo")},
        {QStringLiteral("Dakar"), QStringLiteral("Sénégal"), QStringLiteral("Africa/Abidjan")},
        {QStringLiteral("Abidjan"), QStringLiteral("Côte d'Ivoire"),
         QStringLiteral("Africa/Abidjan")},
        {QStringLiteral("Lagos"), QStringLiteral("Nigeria"), QStringLiteral("Africa/Lagos")},
        {QStringLiteral("Kinshasa"), QStringLiteral("RD Congo"), QStringLiteral("Africa/Lagos")},
        {QStringLiteral("Nairobi"), QStringLiteral("Kenya"), QStringLiteral("Africa/Nairobi")},
        {QStringLiteral("Antananarivo"), QStringLiteral("Madagascar"),
         QStringLiteral("Africa/Nairobi")},
        {QStringLiteral("Port-Louis"), QStringLiteral("Maurice"),
         QStringLiteral("Indian/Mauritius")},
        {QStringLiteral("Johannesburg"), QStringLiteral("Afrique du Sud"),
         QStringLiteral("Africa/Johannesburg")},
        {QStringLiteral("Le Cap"), QStringLiteral("Afrique du Sud"),
         QStringLiteral("Africa/Johannesburg")},
        {QStringLiteral("New York"), QStringLiteral("États-Unis"),
         QStringLiteral("America/New_York")},
        {QStringLiteral("Washington"), QStringLiteral("États-Unis"),
         QStringLiteral("America/New_York")},
        {QStringLiteral("Miami"), QStringLiteral("États-Unis"), QStringLiteral("America/New_York")},
        {QStringLiteral("Chicago"), QStringLiteral("États-Unis"),
         QStringLiteral("America/Chicago")},
        {QStringLiteral("Houston"), QStringLiteral("États-Unis"),
         QStringLiteral("America/Chicago")},
        {QStringLiteral("Denver"), QStringLiteral("États-Unis"), QStringLiteral("America/Denver")},
        {QStringLiteral("Phoenix"), QStringLiteral("États-Unis"),
         QStringLiteral("America/Phoenix")},
        {QStringLiteral("Los Angeles"), QStringLiteral("États-Unis"),
         QStringLiteral("America/Los_Angeles")},
        {QStringLiteral("San Francisco"), QStringLiteral("États-Unis"),
         QStringLiteral("America/Los_Angeles")},
        {QStringLiteral("Las Vegas"), QStringLiteral("États-Unis"),
         QStringLiteral("America/Los_Angeles")},
        {QStringLiteral("Anchorage"), QStringLiteral("États-Unis (Alaska)"),
         QStringLiteral("America/Anchorage")},
        {QStringLiteral("Honolulu"), QStringLiteral("États-Unis (Hawaï)"),
         QStringLiteral("Pacific/Honolulu")},
        {QStringLiteral("Montréal"), QStringLiteral("Canada"), QStringLiteral("America/Toronto")},
        {QStringLiteral("Québec"), QStringLiteral("Canada"), QStringLiteral("America/Toronto")},
        {QStringLiteral("Toronto"), QStringLiteral("Canada"), QStringLiteral("America/Toronto")},
        {QStringLiteral("Vancouver"), QStringLiteral("Canada"),
         QStringLiteral("America/Vancouver")},
        {QStringLiteral("Mexico"), QStringLiteral("Mexique"),
         QStringLiteral("America/Mexico_City")},
        {QStringLiteral("La Havane"), QStringLiteral("Cuba"), QStringLiteral("America/Havana")},
        {QStringLiteral("Panama"), QStringLiteral("Panama"), QStringLiteral("America/Panama")},
        {QStringLiteral("Bogota"), QStringLiteral("Colombie"), QStringLiteral("America/Bogota")},
        {QStringLiteral("Lima"), QStringLiteral("Pérou"), QStringLiteral("America/Lima")},
        {QStringLiteral("Caracas"), QStringLiteral("Venezuela"), QStringLiteral("America/Caracas")},
        {QStringLiteral("São Paulo"), QStringLiteral("Brésil"),
         QStringLiteral("America/Sao_Paulo")},
        {QStringLiteral("Rio de Janeiro"), QStringLiteral("Brésil"),
         QStringLiteral("America/Sao_Paulo")},
        {QStringLiteral("Buenos Aires"), QStringLiteral("Argentine"),
         QStringLiteral("America/Argentina/Buenos_Aires")},
        {QStringLiteral("Santiago"), QStringLiteral("Chili"), QStringLiteral("America/Santiago")},
        {QStringLiteral("Jérusalem"), QStringLiteral("Israël"), QStringLiteral("Asia/Jerusalem")},
        {QStringLiteral("Tel Aviv"), QStringLiteral("Israël"), QStringLiteral("Asia/Jerusalem")},
        {QStringLiteral("Beyrouth"), QStringLiteral("Liban"), QStringLiteral("Asia/Beirut")},
        {QStringLiteral("Riyad"), QStringLiteral("Arabie saoudite"), QStringLiteral("Asia/Riyadh")},
        {QStringLiteral("Doha"), QStringLiteral("Qatar"), QStringLiteral("Asia/Qatar")},
        {QStringLiteral("Dubaï"), QStringLiteral("Émirats arabes unis"),
         QStringLiteral("Asia/Dubai")},
        {QStringLiteral("Abou Dabi"), QStringLiteral("Émirats arabes unis"),
         QStringLiteral("Asia/Dubai")},
        {QStringLiteral("Téhéran"), QStringLiteral("Iran"), QStringLiteral("Asia/Tehran")},
        {QStringLiteral("Karachi"), QStringLiteral("Pakistan"), QStringLiteral("Asia/Karachi")},
        {QStringLiteral("New Delhi"), QStringLiteral("Inde"), QStringLiteral("Asia/Kolkata")},
        {QStringLiteral("Bombay"), QStringLiteral("Inde"), QStringLiteral("Asia/Kolkata")},
        {QStringLiteral("Katmandou"), QStringLiteral("Népal"), QStringLiteral("Asia/Kathmandu")},
        {QStringLiteral("Dacca"), QStringLiteral("Bangladesh"), QStringLiteral("Asia/Dhaka")},
        {QStringLiteral("Bangkok"), QStringLiteral("Thaïlande"), QStringLiteral("Asia/Bangkok")},
        {QStringLiteral("Hô Chi Minh-Ville"), QStringLiteral("Viêt Nam"),
         QStringLiteral("Asia/Ho_Chi_Minh")},
        {QStringLiteral("Hanoï"), QStringLiteral("Viêt Nam"), QStringLiteral("Asia/Bangkok")},
        {QStringLiteral("Singapour"), QStringLiteral("Singapour"),
         QStringLiteral("Asia/Singapore")},
        {QStringLiteral("Kuala Lumpur"), QStringLiteral("Malaisie"),
         QStringLiteral("Asia/Singapore")},
        {QStringLiteral("Jakarta"), QStringLiteral("Indonésie"), QStringLiteral("Asia/Jakarta")},
        {QStringLiteral("Manille"), QStringLiteral("Philippines"), QStringLiteral("Asia/Manila")},
        {QStringLiteral("Pékin"), QStringLiteral("Chine"), QStringLiteral("Asia/Shanghai")},
        {QStringLiteral("Shanghai"), QStringLiteral("Chine"), QStringLiteral("Asia/Shanghai")},
        {QStringLiteral("Hong Kong"), QStringLiteral("Chine"), QStringLiteral("Asia/Hong_Kong")},
        {QStringLiteral("Taipei"), QStringLiteral("Taïwan"), QStringLiteral("Asia/Taipei")},
        {QStringLiteral("Séoul"), QStringLiteral("Corée du Sud"), QStringLiteral("Asia/Seoul")},
        {QStringLiteral("Tokyo"), QStringLiteral("Japon"), QStringLiteral("Asia/Tokyo")},
        {QStringLiteral("Perth"), QStringLiteral("Australie"), QStringLiteral("Australia/Perth")},
        {QStringLiteral("Adélaïde"), QStringLiteral("Australie"),
         QStringLiteral("Australia/Adelaide")},
        {QStringLiteral("Brisbane"), QStringLiteral("Australie"),
         QStringLiteral("Australia/Brisbane")},
        {QStringLiteral("Sydney"), QStringLiteral("Australie"), QStringLiteral("Australia/Sydney")},
        {QStringLiteral("Melbourne"), QStringLiteral("Australie"),
         QStringLiteral("Australia/Melbourne")},
        {QStringLiteral("Auckland"), QStringLiteral("Nouvelle-Zélande"),
         QStringLiteral("Pacific/Auckland")},
    };
    return cities;
}

namespace {

// The folded name and country of the city at the same index in worldCities(); it holds no zone
// because matching never looks at it.
struct FoldedCity
{
    QString name;
    QString country;
};

// Folded once: the search runs on every keystroke.
const QList<FoldedCity> &foldedCities()
{
    // The lambda runs once, on the first search, and appends one entry per city in the same order.
    // Index i here therefore always refers to worldCities()[i].
    static const QList<FoldedCity> folded = [] {
        QList<FoldedCity> list;
        for (const WorldCityChoice &city : worldCities()) {
            list.append({foldForSearch(city.name), foldForSearch(city.country)});
        }
        return list;
    }();
    return folded;
}

} // namespace

QList<WorldCityChoice> searchWorldCities(const QString &typed)
{
    // The typed text goes through the same folding as the list, so a needle and the field it came
    // from always compare equal. For example, typing a country exactly as it is listed matches
    // that country's field.
    const QString needle = foldForSearch(typed);
    QList<WorldCityChoice> hits;
    // A needle that folds to nothing returns no hits rather than the whole list. The same happens
    // for empty input and for any text the folding removes entirely.
    if (needle.isEmpty()) {
        return hits;
    }
    const QList<FoldedCity> &folded = foldedCities();
    // The loop stops as soon as kWorldCityHits hits are collected, so a short needle that matches
    // many rows returns only the first ones in list order. Each row is tested once, so a row whose
    // name and country both match is added only once.
    for (qsizetype i = 0; i < folded.size() && hits.size() < kWorldCityHits; ++i) {
        // A match can fall anywhere in the name or the country. For example, typing the country
        // "Suisse" returns both Genève and Zurich, and "Espagne" returns Madrid and Barcelone,
        // even though neither city name contains the text.
        if (folded[i].name.contains(needle) || folded[i].country.contains(needle)) {
            // The hit is copied from worldCities() at the same index, which gives back the
            // original unfolded name, the country and the zone.
            hits.append(worldCities()[i]);
        }
    }
    return hits;
}

// The hint is shown only when the search returned nothing and the typed text is still non-empty
// after trimming. Empty or whitespace-only input therefore shows neither hits nor the hint.
bool showsMissingCityHint(const QString &typed, const QList<WorldCityChoice> &hits)
{
    return hits.isEmpty() && !typed.trimmed().isEmpty();
}

} // namespace vp
