/*
 * Checks the fixed table of cities offered for world clocks and the search over it. The first test
 * pins the row count, a few rows by index, and that every row has a name, a country and a zone.
 * The second types texts and expects the rows found, in table order, and whether the missing-city
 * hint shows. The cases show matching that ignores case, accents, hyphens, apostrophes and outer
 * spaces, with at most eight hits.
 */
#include "models/modules/world_city.h"

#include <gtest/gtest.h>

using namespace vp;

namespace {

// Keeps only the names, in order, so the search cases compare plain lists and a failure prints
// readable text.
QStringList names(const QList<WorldCityChoice> &cities)
{
    QStringList list;
    for (const WorldCityChoice &city : cities) {
        list.append(city.name);
    }
    return list;
}

} // namespace

TEST(WorldCity, TableKeepsItsOrderAndPlainTexts)
{
    // The indexes below fix the table order: adding or moving a row ahead of index 92 shifts them.
    const QList<WorldCityChoice> &cities = worldCities();
    ASSERT_EQ(cities.size(), 110);
    EXPECT_EQ(cities.first(), (WorldCityChoice{QStringLiteral("Paris"), QStringLiteral("France"),
                                               QStringLiteral("Europe/Paris")}));
    EXPECT_EQ(cities[4],
              (WorldCityChoice{QStringLiteral("Saint-Denis"), QStringLiteral("La Réunion"),
                               QStringLiteral("Asia/Dubai")}));
    EXPECT_EQ(cities[44].country, QStringLiteral("Côte d'Ivoire"));
    EXPECT_EQ(cities[76].zone, QStringLiteral("America/Argentina/Buenos_Aires"));
    EXPECT_EQ(cities[92].name, QStringLiteral("Hô Chi Minh-Ville"));
    EXPECT_EQ(cities.last(),
              (WorldCityChoice{QStringLiteral("Auckland"), QStringLiteral("Nouvelle-Zélande"),
                               QStringLiteral("Pacific/Auckland")}));
    for (const WorldCityChoice &city : cities) {
        EXPECT_FALSE(city.name.isEmpty() || city.country.isEmpty() || city.zone.isEmpty());
        EXPECT_EQ(city.name, city.name.trimmed());
    }
}

TEST(WorldCity, SearchFindsByNameThenCountryInTableOrder)
{
    struct Case
    {
        QString typed;
        QStringList hits;
        bool hint;
    };
    // The pairs of spellings show the folding: "MonTREAL" and "montreal" both reach "Montréal",
    // and "COTE-D’IVOIRE" and "cote d ivoire" both reach the same country.
    const Case cases[] = {
        {QStringLiteral("montreal"), {QStringLiteral("Montréal")}, false},
        {QStringLiteral("MonTREAL"), {QStringLiteral("Montréal")}, false},
        {QStringLiteral("COTE-D’IVOIRE"), {QStringLiteral("Abidjan")}, false},
        {QStringLiteral("cote d ivoire"), {QStringLiteral("Abidjan")}, false},
        {QStringLiteral("saint pierre"), {QStringLiteral("Saint-Pierre")}, false},
        {QStringLiteral("  Hô chi minh  "), {QStringLiteral("Hô Chi Minh-Ville")}, false},
        // Twelve rows have "États-Unis" as their country; the first eight are offered.
        {QStringLiteral("etats"),
         {QStringLiteral("New York"), QStringLiteral("Washington"), QStringLiteral("Miami"),
          QStringLiteral("Chicago"), QStringLiteral("Houston"), QStringLiteral("Denver"),
          QStringLiteral("Phoenix"), QStringLiteral("Los Angeles")},
         false},
        // The name of one row and the country of another are both found, in table order.
        {QStringLiteral("luxembourg"), {QStringLiteral("Luxembourg")}, false},
        {QStringLiteral("mexique"), {QStringLiteral("Mexico")}, false},
        {QStringLiteral("ville"), {QStringLiteral("Hô Chi Minh-Ville")}, false},
        {QString(), {}, false},
        {QStringLiteral("   "), {}, false},
        {QStringLiteral("-"), {}, true},
        {QStringLiteral("Atlantide"), {}, true},
    };
    for (const Case &c : cases) {
        const QList<WorldCityChoice> hits = searchWorldCities(c.typed);
        EXPECT_EQ(names(hits), c.hits) << c.typed.toStdString();
        // Blank text gives neither hits nor hint, while any other text that finds nothing, even a
        // lone hyphen, shows the hint.
        EXPECT_EQ(showsMissingCityHint(c.typed, hits), c.hint) << c.typed.toStdString();
    }
}
