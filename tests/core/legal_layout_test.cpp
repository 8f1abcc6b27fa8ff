/*
 * Tests the pure helpers behind the legal board's settings page: which feed-picker entry a stored
 * address selects, how a weather city is derived and how each answer from the city check is
 * reported, and the labels, copies and fixed lists for pictures, ticker modes and background
 * swatches. Each test feeds literal inputs to the helpers and compares the results with literal
 * French text, so any change of wording fails here. Table-driven cases stream their name or input
 * on failure to identify the row. The picture test writes a real empty file in a temporary
 * directory, so one named copy exists on disk and another does not.
 */
#include "models/legal/legal_layout_rules.h"
#include "models/legal/legal_place.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// What the feed picker shows: the selected value ("-" for the hint), then "field" or the grey
// address.
QString shown(const LegalFeedPicker &picker)
{
    // An empty selection becomes "-" so every state compares as one string, e.g. a listed feed
    // gives "<url> + grey <url>" and an unlisted one "__autre__ + field".
    const std::optional<QString> selected = picker.selected();
    QString text = selected.value_or(u"-"_s);
    if (picker.showsAddressField()) text += u" + field"_s;
    if (const std::optional<QString> grey = picker.greyAddress()) text += u" + grey "_s + *grey;
    return text;
}

// own is in Valbrune's list, preset is a ready-made feed and typed is in neither, so each case
// shows whether the text is matched (after trimming) or falls to "__autre__"; the custom flag
// forces "__autre__" even for a listed or empty address.
TEST(LegalFeedPicker, SelectedValueAndWhatFollows)
{
    const QString own = LegalPlace::feeds(u"Valbrune"_s).first().url;
    const QString preset = rssPresets().first().url;
    const QString typed = u"https://exemple.fr/flux.xml"_s;
    struct Case
    {
        const char *name;
        QString commune;
        QString feedText;
        bool custom;
        QString shown;
    };
    const Case cases[] = {
        {"empty address: the hint", u"Valbrune"_s, u""_s, false, u"-"_s},
        {"spaces only: the hint", u"Valbrune"_s, u"  "_s, false, u"-"_s},
        {"a listed feed, padded", u"Valbrune"_s, u" "_s + own + u" "_s, false,
         own + u" + grey "_s + own},
        {"a ready-made feed", u"Valbrune"_s, preset, false, preset + u" + grey "_s + preset},
        {"an address the list lacks", u"Valbrune"_s, typed, false, u"__autre__ + field"_s},
        {"typed by hand, even when listed", u"Valbrune"_s, own, true, u"__autre__ + field"_s},
        {"typed by hand, empty", u"Valbrune"_s, u""_s, true, u"__autre__ + field"_s},
        {"the commune renamed: its old feed is no longer listed", u"Montclair"_s, own, false,
         u"__autre__ + field"_s},
    };
    // Streaming the case name labels the failing row in the test output.
    for (const Case &c : cases)
        EXPECT_EQ(shown(LegalFeedPicker(c.commune, c.feedText, c.custom)), c.shown) << c.name;

    // The entries are the commune's feeds in order plus one trailing "__autre__" entry, hence one
    // more than the feed count.
    const QList<LegalLayoutChoice> entries = LegalFeedPicker(u"Valbrune"_s, {}, false).entries();
    const QList<RssPreset> feeds = LegalPlace::feeds(u"Valbrune"_s);
    ASSERT_EQ(entries.size(), feeds.size() + 1);
    EXPECT_EQ(entries.first(), LegalLayoutChoice({feeds.first().url, feeds.first().label}));
    EXPECT_EQ(entries.last(), LegalLayoutChoice({u"__autre__"_s, u"Autre adresse…"_s}));

    // isCustom agrees with the picker: no text or blank text is not custom, a listed address is
    // not, and an address missing from that commune's list is, even one listed for another
    // commune.
    EXPECT_FALSE(LegalFeedPicker::isCustom(u"Valbrune"_s, std::nullopt));
    EXPECT_FALSE(LegalFeedPicker::isCustom(u"Valbrune"_s, u" "_s));
    EXPECT_FALSE(LegalFeedPicker::isCustom(u"Valbrune"_s, own));
    EXPECT_TRUE(LegalFeedPicker::isCustom(u"Valbrune"_s, typed));
    EXPECT_TRUE(LegalFeedPicker::isCustom(u"Montclair"_s, own));

    // "Autre adresse…" keeps the address that was there; a feed replaces it.
    EXPECT_EQ(legalChooseFeed(u"__autre__"_s, own), LegalFeedChoice({true, own}));
    // Choosing a listed feed drops the typed address and clears the custom flag.
    EXPECT_EQ(legalChooseFeed(preset, typed), LegalFeedChoice({false, preset}));
}

// A blank field falls back to the commune with its prefix stripped plus ",FR"; the search term is
// the text before the first comma, so "Aix, en, Provence" searches "Aix", and blank field and
// commune give empty city and term.
TEST(LegalWeatherCheck, CityTermAndFill)
{
    struct Case
    {
        QString field, commune;
        QString city, term;
    };
    const Case cases[] = {
        {u" Lyon,FR "_s, u"Valbrune"_s, u"Lyon,FR"_s, u"Lyon"_s},
        {u""_s, u"Mairie de Valbrune"_s, u"Valbrune,FR"_s, u"Valbrune"_s},
        {u"  "_s, u""_s, u""_s, u""_s},
        {u"Saint-Malo"_s, u""_s, u"Saint-Malo"_s, u"Saint-Malo"_s},
        {u"Aix, en, Provence"_s, u""_s, u"Aix, en, Provence"_s, u"Aix"_s},
    };
    for (const Case &c : cases) {
        const QString city = legalCityToCheck(c.field, c.commune);
        EXPECT_EQ(city, c.city) << qPrintable(c.field);
        EXPECT_EQ(legalCitySearchTerm(city), c.term) << qPrintable(c.field);
    }
    EXPECT_EQ(legalNoCityNote(), u"Indiquez une ville."_s);

    // Turning weather on fills a blank field from the commune but keeps a typed city; turning it
    // off yields empty text.
    EXPECT_EQ(legalWeatherCityOnSwitch(true, u" "_s, u"Ville de Valbrune"_s), u"Valbrune,FR"_s);
    EXPECT_EQ(legalWeatherCityOnSwitch(true, u"Lyon"_s, u"Valbrune"_s), u"Lyon"_s);
    EXPECT_EQ(legalWeatherCityOnSwitch(false, u""_s, u"Valbrune"_s), u""_s);
}

// Each CityCheck stands for one answer: a city with weather, a city whose weather call failed, a
// dismissed chooser (found but nothing chosen), no match, or a failed search.
TEST(LegalWeatherCheck, OutcomeOfEachAnswer)
{
    const CityCandidate valbrune(u"Valbrune"_s, u"Brittany"_s, u"FR"_s);
    struct Case
    {
        const char *name;
        CityCheck check;
        std::optional<QString> note;
        std::optional<QString> city;
    };
    const Case cases[] = {
        {"one city with its weather",
         {.found = 1, .chosen = valbrune, .summary = u"13°, ciel dégagé"_s},
         u"✓ Valbrune, Bretagne (FR) : 13°, ciel dégagé en ce moment. Enregistrez puis renvoyez le "_s
         "programme à la borne."_s,
         u"Valbrune,FR"_s},
        {"a city found, the weather failing",
         {.found = 2, .chosen = valbrune, .weatherFailure = u"service météo injoignable"_s},
         u"⚠ Valbrune, Bretagne (FR) : ville trouvée, mais la météo ne répond pas (service météo "_s
         "injoignable). La borne affichera « --° » tant que ce n'est pas réglé."_s,
         u"Valbrune,FR"_s},
        {"the chooser dismissed", {.found = 2}, std::nullopt, std::nullopt},
        {"no city", {.found = 0}, u"Ville introuvable : vérifiez l'orthographe."_s, std::nullopt},
        {"the search failing",
         {.searchFailure = u"Recherche impossible : erreur réseau"_s},
         u"Vérification impossible : erreur réseau"_s,
         std::nullopt},
    };
    for (const Case &c : cases) {
        const LegalWeatherOutcome outcome = legalWeatherOutcome(c.check);
        EXPECT_EQ(outcome.note, c.note) << c.name;
        EXPECT_EQ(outcome.cityText, c.city) << c.name;
        // A city is written back, and the page marked unsaved, exactly when the outcome carries a
        // city; the dismissed chooser changes nothing and shows no note.
        EXPECT_EQ(outcome.marksUnsaved, c.city.has_value()) << c.name;
    }
}

TEST(LegalLayout, PictureRowsAndChoices)
{
    QTemporaryDir media;
    // The empty file gives the logo a copy that exists, unlike the background's path, which is
    // never created.
    ASSERT_TRUE(media.isValid());
    const QString logoPath = media.filePath(u"legal_logo_1a2b3c4d.png"_s);
    QFile logo(logoPath);
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.close();

    LegalBoardConfig board;
    EXPECT_EQ(legalLogoButtonLabel(board), u"Logo du client"_s);
    EXPECT_EQ(legalBackgroundButtonLabel(board), u"Photo de fond (facultative)"_s);
    // A default board names no logo, so no copy is found and the buttons offer a first choice.
    EXPECT_EQ(legalPictureCopy(board, board.logoFileName), std::nullopt);

    // files maps a picture's name to its stored copy; the background's entry points at a path
    // never written.
    board.files = {{u"logo.png"_s, logoPath}, {u"fond.jpg"_s, media.filePath(u"gone.jpg"_s)}};
    board.logoFileName = u"logo.png"_s;
    board.backgroundFileName = u"fond.jpg"_s;
    EXPECT_EQ(legalLogoButtonLabel(board), u"Changer le logo"_s);
    EXPECT_EQ(legalBackgroundButtonLabel(board), u"Changer la photo"_s);
    EXPECT_EQ(legalPictureCopy(board, board.logoFileName), logoPath);
    // The copy named, even gone from the disk (the page then shows no preview); none for a name
    // without a file entry.
    EXPECT_EQ(legalPictureCopy(board, board.backgroundFileName), media.filePath(u"gone.jpg"_s));
    EXPECT_EQ(legalPictureCopy(board, u"autre.png"_s), std::nullopt);

    // Flattening to value=label checks order, values and labels in one comparison.
    QStringList modes;
    for (const LegalLayoutChoice &mode : legalTickerModes())
        modes << mode.value + u'=' + mode.label;
    EXPECT_EQ(modes, QStringList({u"none=Aucun"_s, u"rss=Actualités (flux RSS)"_s,
                                  u"text=Textes de la mairie"_s}));
    EXPECT_EQ(legalBackgroundSwatches(), QStringList({u"#163049"_s, u"#2C5D8A"_s, u"#1F5F43"_s,
                                                      u"#5A1F2B"_s, u"#37424D"_s, u"#111111"_s}));
    // The first swatch is the default background colour, so a fresh board starts on a listed chip.
    EXPECT_EQ(legalBackgroundSwatches().first(), LegalBoardConfig().backgroundColor);
}

} // namespace
} // namespace vp
