/*
 * Tests two lookup records: the label and query value a CityCandidate gives for a city, region and
 * country, and the list returned by rssPresets(). The city test builds each candidate from the
 * same city and country, so only the region's effect on the label is exercised. The preset test
 * checks the labels in exact order and the count. It also checks each address's form and scheme,
 * the one em dash among the labels, and that no address repeats.
 */
#include "models/lookups/city_candidate.h"
#include "models/rss_preset.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QUrl>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// One table row: name is the trace text shown on failure, state is the region passed to the
// constructor, and label is the exact expected displayLabel().
struct CityCase
{
    const char *name;
    std::optional<QString> state;
    const char *label;
};

TEST(CityCandidate, labelsAndRegionNames)
{
    // The English region names here come back in their French form, an unknown name is kept as
    // given, and both a missing region and an empty QString drop the comma part entirely.
    const CityCase cases[] = {
        {"region in English", QStringLiteral("Brittany"), "Rennes, Bretagne (FR)"},
        {"other English regions", QStringLiteral("Occitania"), "Rennes, Occitanie (FR)"},
        {"Normandy", QStringLiteral("Normandy"), "Rennes, Normandie (FR)"},
        {"Corsica", QStringLiteral("Corsica"), "Rennes, Corse (FR)"},
        {"French region unchanged", QStringLiteral("Grand Est"), "Rennes, Grand Est (FR)"},
        {"no region", std::nullopt, "Rennes (FR)"},
        {"empty region", QString(), "Rennes (FR)"},
    };
    for (const CityCase &c : cases) {
        const CityCandidate city(QStringLiteral("Rennes"), c.state, QStringLiteral("FR"));
        EXPECT_EQ(city.displayLabel().toStdString(), c.label) << c.name;
        // The query value stays "Rennes,FR" whatever the region, so queryValue() must never
        // include the state, even when it is set.
        EXPECT_EQ(city.queryValue(), "Rennes,FR") << c.name;
    }
}

TEST(RssPresets, theOfferedFeedsInOrder)
{
    const QStringList labels = {u"Actualités France (Google News)"_s,
                                u"Sport (Google News)"_s,
                                u"BFM TV - Toute l'actualité"_s,
                                u"BFM TV - Santé"_s,
                                u"BFM TV - Auto"_s,
                                u"BFM TV - Culture"_s,
                                u"BFM TV - International"_s,
                                u"BFM TV - Politique"_s,
                                u"BFM TV - Sciences"_s,
                                u"BFM TV - Environnement"_s,
                                u"BFM TV - Climat"_s,
                                u"BFM TV - Société"_s,
                                u"BFM TV - Voyage"_s,
                                u"BFM TV - Animaux"_s,
                                u"France Info - Les Titres"_s,
                                u"France Info - Actualités françaises"_s,
                                u"France Info - Actualités mondiales"_s,
                                u"France Info - Economie"_s,
                                u"France Info - Sports"_s,
                                u"France Info - Découvertes"_s,
                                u"France Info - Culture"_s,
                                u"L'Équipe - Actualité du sport"_s,
                                u"Le Monde - International"_s,
                                u"Le Monde - Europe"_s,
                                u"Le Monde - France"_s,
                                u"Le Monde - Economie"_s,
                                u"Le Monde - Culture"_s,
                                u"Le Monde - Sports"_s,
                                u"Le Monde - Planète"_s,
                                u"Le Monde - Sciences"_s,
                                u"Films Actu - Actualités cinéma"_s,
                                u"Jeux Actu - Actualité jeux vidéo"_s,
                                u"Le Figaro — Actualités"_s};
    const QList<RssPreset> &presets = rssPresets();
    // ASSERT rather than EXPECT because the loop indexes labels[i] up to presets.size(), which
    // would run past the 33 expected labels if the list grew.
    ASSERT_EQ(presets.size(), 33);
    QSet<QString> addresses;
    QStringList plainHttp;
    int emDashes = 0;
    for (qsizetype i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(presets[i].label, labels[i]) << i;
        // Counts U+2014 em dashes. Only the Le Figaro label uses one; every other label separates
        // with a plain hyphen-minus, so swapping either kind of dash fails the total of one.
        emDashes += int(presets[i].label.count(QChar(0x2014)));
        // StrictMode makes QUrl reject malformed addresses instead of repairing them, so isValid()
        // below catches bad characters in a preset.
        const QUrl url(presets[i].url, QUrl::StrictMode);
        EXPECT_TRUE(url.isValid() && !url.host().isEmpty()) << presets[i].url.toStdString();
        if (url.scheme() == QLatin1String("http"))
            plainHttp << presets[i].label;
        else
            EXPECT_EQ(url.scheme(), "https") << presets[i].url.toStdString();
        // The set drops duplicates, so comparing its size with the 33 presets below proves every
        // address is distinct.
        addresses.insert(presets[i].url);
    }
    EXPECT_EQ(emDashes, 1);
    EXPECT_EQ(plainHttp, QStringList{u"Films Actu - Actualités cinéma"_s});
    // The dialogs find a stored address's preset by exact comparison.
    EXPECT_EQ(addresses.size(), 33);
    EXPECT_TRUE(presets[0].url.endsWith(u"/rss?hl=fr&gl=FR&ceid=FR:fr"_s));
    // Index 10 is the "BFM TV - Climat" preset in the label list above.
    EXPECT_TRUE(presets[10].url.endsWith(u"/rss/environnement/climat/"_s));
}

} // namespace
} // namespace vp
