/*
 * Tests the rule helpers of the legal board: duration codes (parsing, labels, presets and last day
 * on the calendar), commune names, slugs and weather cities, the feed list built for a commune,
 * query encoding, pictogram suggestions and the setting chips. Most tests are tables of inputs
 * with literal expected results, checked by equality. Date cases run once under each zone in
 * test::dateTableZones through ScopedTimeZone, so last days must not depend on the machine's time
 * zone. Feed expectations are assembled from the fields of kLegalFeedSources, so only the order
 * and shape of the list are pinned here.
 */
#include "models/legal/legal_duration.h"
#include "models/legal/legal_feed_sources.h"
#include "models/legal/legal_picto.h"
#include "models/legal/legal_place.h"
#include "models/legal/legal_settings_choices.h"
#include "support/qstring_printers.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// A valid code is ASCII digits, leading zeros allowed, then lowercase d, w or m: 1–365 days, up to
// 52 weeks, up to 24 months; a count of 1 takes the singular. Anything else, including "7D", a
// space, a trailing newline or a non-ASCII digit, parses to nothing and is labelled with the
// default "2 mois".
TEST(LegalDuration, CodesAndLabels)
{
    struct Case
    {
        QString code;
        std::optional<LegalCustomDuration> parsed;
        QString label;
    };
    const Case cases[] = {
        {u"7d"_s, LegalCustomDuration{7, 'd'}, u"7 jours"_s},
        {u"007d"_s, LegalCustomDuration{7, 'd'}, u"7 jours"_s},
        {u"1d"_s, LegalCustomDuration{1, 'd'}, u"1 jour"_s},
        {u"365d"_s, LegalCustomDuration{365, 'd'}, u"365 jours"_s},
        {u"1w"_s, LegalCustomDuration{1, 'w'}, u"1 semaine"_s},
        {u"2w"_s, LegalCustomDuration{2, 'w'}, u"2 semaines"_s},
        {u"52w"_s, LegalCustomDuration{52, 'w'}, u"52 semaines"_s},
        {u"18m"_s, LegalCustomDuration{18, 'm'}, u"18 mois"_s},
        {u"24m"_s, LegalCustomDuration{24, 'm'}, u"24 mois"_s},
        {u"10d"_s, LegalCustomDuration{10, 'd'}, u"10 jours"_s},
        {u"1m"_s, LegalCustomDuration{1, 'm'}, u"1 mois"_s},
        {u"until"_s, std::nullopt, u"Jusqu'au\u2026 (date)"_s},
        {u"none"_s, std::nullopt, u"Sans date de fin"_s},
        // Invalid codes read as the rubrics' default.
        {u"0d"_s, std::nullopt, u"2 mois"_s},
        {u"366d"_s, std::nullopt, u"2 mois"_s},
        {u"53w"_s, std::nullopt, u"2 mois"_s},
        {u"25m"_s, std::nullopt, u"2 mois"_s},
        {u"1y"_s, std::nullopt, u"2 mois"_s},
        {u"1000d"_s, std::nullopt, u"2 mois"_s},
        {u"10 d"_s, std::nullopt, u"2 mois"_s},
        {u""_s, std::nullopt, u"2 mois"_s},
        {u"abc"_s, std::nullopt, u"2 mois"_s},
        {u"7D"_s, std::nullopt, u"2 mois"_s},
        {u"7d\n"_s, std::nullopt, u"2 mois"_s},
        {u"\u0667d"_s, std::nullopt, u"2 mois"_s}, // an Arabic-Indic seven
    };
    // Parse and label are checked on the same code: "until" and "none" have labels but no parsed
    // duration.
    for (const Case &c : cases) {
        EXPECT_EQ(LegalDuration::parse(c.code), c.parsed) << qPrintable(c.code);
        EXPECT_EQ(LegalDuration::label(c.code), c.label) << qPrintable(c.code);
    }

    // The presets are compared as code=label strings, so their order is part of the contract.
    QStringList presets;
    for (const LegalDurationPreset &preset : LegalDuration::presets())
        presets << QString::fromUtf8(preset.code) + u'=' + QString::fromUtf8(preset.label);
    EXPECT_EQ(presets,
              QStringList({u"10d=10 jours"_s, u"15d=15 jours"_s, u"1m=1 mois"_s, u"2m=2 mois"_s,
                           u"until=Jusqu'au\u2026 (date)"_s, u"none=Sans date de fin"_s}));
    // isPreset accepts only listed codes; "7d" parses but is not a preset.
    EXPECT_TRUE(LegalDuration::isPreset(u"until"_s));
    EXPECT_FALSE(LegalDuration::isPreset(u"7d"_s));
}

// The last day is the publication date plus the duration, months clamped to the month's end: 31
// January plus one month is 28 February 2026 but 29 February in leap year 2028, plus ten days is
// 10 February, and 31 December plus two weeks is 14 January.
TEST(LegalDuration, LastDaysOnCalendarDates)
{
    struct Case
    {
        QDateTime published;
        const char *code;
        std::optional<QDate> lastDay;
    };
    // Without an hour the publication is at 15:40 local time; the October cases use late and
    // midnight hours instead.
    const auto at = [](int y, int mo, int d, int h = 15, int mi = 40) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi));
    };
    const Case cases[] = {
        {at(2026, 1, 31), "1m", QDate(2026, 2, 28)},
        {at(2028, 1, 31), "1m", QDate(2028, 2, 29)},
        {at(2026, 1, 31), "10d", QDate(2026, 2, 10)},
        {at(2026, 1, 31), "until", std::nullopt},
        {at(2026, 1, 31), "none", std::nullopt},
        {at(2026, 1, 31), "abc", std::nullopt},
        {at(2025, 11, 30), "3m", QDate(2026, 2, 28)},
        {at(2027, 11, 30), "3m", QDate(2028, 2, 29)},
        {at(2026, 3, 15), "2m", QDate(2026, 5, 15)},
        {at(2026, 12, 31), "2w", QDate(2027, 1, 14)},
        // The clocks go back on 25 October: still ten calendar days, from late and early hours.
        {at(2026, 10, 20, 23, 30), "10d", QDate(2026, 10, 30)},
        {at(2026, 10, 20, 0, 0), "10d", QDate(2026, 10, 30)},
    };
    // Every case runs in every listed zone; the zone is streamed so a failure names it.
    for (const Case &c : cases) {
        for (const char *zone : test::dateTableZones) {
            const test::ScopedTimeZone scoped(zone);
            EXPECT_EQ(LegalDuration::lastDay(c.published, QLatin1String(c.code)), c.lastDay)
                << zone << " " << qPrintable(c.published.toString(Qt::ISODate)) << " " << c.code;
        }
    }
    // Month addition crosses the year and clamps too: 31 January 2026 plus 13 months is 28
    // February 2027.
    EXPECT_EQ(LegalDuration::addMonths(QDate(2026, 1, 31), 13), QDate(2027, 2, 28));
}

// name trims and strips one leading prefix such as "Mairie de", "Ville d'" (either apostrophe),
// "Commune des" or "Village du", in any case; "Mairie Valbrune" or a prefix not at the start
// stays, and "Mairie de " is trimmed first, leaving no name after the prefix, so it stays whole.
// The slug lowercases, turns accented letters to plain ones, Œ and Æ to two letters, other
// characters to hyphens, and drops letters it cannot map, so "ñÿ" gives an empty slug; the weather
// city is the name plus ",FR", empty for a blank name.
TEST(LegalPlace, NamesSlugsAndWeatherCities)
{
    struct Case
    {
        QString typed;
        QString name;
        QString slug;
        QString weatherCity;
    };
    const Case cases[] = {
        {u"  Mairie de Valbrune "_s, u"Valbrune"_s, u"valbrune"_s, u"Valbrune,FR"_s},
        {u"VILLE D'ORVALLE"_s, u"ORVALLE"_s, u"orvalle"_s, u"ORVALLE,FR"_s},
        {u"ville d\u2019Orvalle"_s, u"Orvalle"_s, u"orvalle"_s, u"Orvalle,FR"_s},
        {u"Commune des Sablons"_s, u"Sablons"_s, u"sablons"_s, u"Sablons,FR"_s},
        {u"Village du  Lac"_s, u"Lac"_s, u"lac"_s, u"Lac,FR"_s},
        {u"Mairie Valbrune"_s, u"Mairie Valbrune"_s, u"mairie-valbrune"_s, u"Mairie Valbrune,FR"_s},
        {u"La mairie de Valbrune"_s, u"La mairie de Valbrune"_s, u"la-mairie-de-valbrune"_s,
         u"La mairie de Valbrune,FR"_s},
        // Only one prefix goes.
        {u"Mairie de Ville de Brens"_s, u"Ville de Brens"_s, u"ville-de-brens"_s,
         u"Ville de Brens,FR"_s},
        {u"Sainte-Œuvre-d'Ys"_s, u"Sainte-Œuvre-d'Ys"_s, u"sainte-oeuvre-d-ys"_s,
         u"Sainte-Œuvre-d'Ys,FR"_s},
        {u"Le Pré-Noël"_s, u"Le Pré-Noël"_s, u"le-pre-noel"_s, u"Le Pré-Noël,FR"_s},
        {u"L\u00C6tang"_s, u"L\u00C6tang"_s, u"laetang"_s, u"L\u00C6tang,FR"_s},
        {u"ñÿ"_s, u"ñÿ"_s, u""_s, u"ñÿ,FR"_s},
        {u"  "_s, u""_s, u""_s, u""_s},
        {u"Mairie de "_s, u"Mairie de"_s, u"mairie-de"_s, u"Mairie de,FR"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LegalPlace::name(c.typed), c.name) << qPrintable(c.typed);
        EXPECT_EQ(LegalPlace::slug(LegalPlace::name(c.typed)), c.slug) << qPrintable(c.typed);
        EXPECT_EQ(LegalPlace::weatherCity(c.typed), c.weatherCity) << qPrintable(c.typed);
    }
}

// Collects the addresses in order, for the duplicate and membership checks.
QStringList urlsOf(const QList<RssPreset> &feeds)
{
    QStringList urls;
    for (const RssPreset &feed : feeds)
        urls << feed.url;
    return urls;
}

TEST(LegalPlace, FeedsOfACommune)
{
    // The expected fixed tail is the regional daily's department and fixed-city feeds, its front
    // page, then three national feeds, all built from kLegalFeedSources.
    const LegalFeedSources &s = kLegalFeedSources;
    const QString daily = QString::fromUtf8(s.dailyName);
    const QString department = QString::fromUtf8(s.departmentName);
    const QString folder =
        QString::fromUtf8(s.dailyOrigin) + u'/' + QString::fromUtf8(s.departmentPath);
    const QList<RssPreset> fixedTail = {
        {daily + u" – "_s + department, folder + u"/rss.xml"_s},
        {daily + u" – "_s + QString::fromUtf8(s.cityName) + u" ("_s + department + u')',
         folder + u'/' + QString::fromUtf8(s.cityPath) + u"/rss.xml"_s},
        {daily + u" – À la une"_s, QString::fromUtf8(s.dailyOrigin) + u"/rss.xml"_s},
        {u"Vie publique – Actualités (lois, institutions)"_s,
         QString::fromUtf8(s.publicLifeOrigin) + u"/actualites-feeds.xml"_s},
        {u"Service Public – Actualités des professionnels"_s,
         QString::fromUtf8(s.publicServiceOrigin) + u"/abonnements/rss/actu-actu-pro.rss"_s},
        {u"Le Monde – À la une"_s, QString::fromUtf8(s.nationalDailyOrigin) + u"/rss/une.xml"_s},
    };

    const QList<RssPreset> feeds = LegalPlace::feeds(u"Mairie de Le Pré-Noël"_s);
    // Two commune feeds plus the six fixed ones come before the ready-made feeds.
    ASSERT_GE(feeds.size(), 8);
    EXPECT_EQ(feeds[0].label, u"Actualités de Le Pré-Noël (Google Actualités)"_s);
    // The search feed quotes the stripped name with spaces as '+' and UTF-8 percent-encoded
    // letters.
    EXPECT_EQ(feeds[0].url,
              QString::fromUtf8(s.newsSearchOrigin) +
                  u"/rss/search?q=%22Le+Pr%C3%A9-No%C3%ABl%22&hl=fr&gl=FR&ceid=FR:fr"_s);
    EXPECT_EQ(feeds[1], RssPreset({daily + u" – Le Pré-Noël ("_s + department + u')',
                                   folder + u"/le-pre-noel/rss.xml"_s}));
    EXPECT_EQ(feeds.mid(2, fixedTail.size()), fixedTail);
    // Then the ready-made feeds, each address once.
    const QStringList urls = urlsOf(feeds);
    // A set as large as the list means no address appears twice.
    EXPECT_EQ(QSet<QString>(urls.cbegin(), urls.cend()).size(), urls.size());
    for (const RssPreset &preset : rssPresets())
        EXPECT_TRUE(urls.contains(preset.url)) << qPrintable(preset.url);
    EXPECT_EQ(feeds.back(), rssPresets().back());

    // No name: no commune feeds at all.
    EXPECT_EQ(LegalPlace::feeds(u"  "_s).mid(0, fixedTail.size()), fixedTail);
    // A name the slug drops entirely: the search feed, no regional commune feed.
    const QList<RssPreset> unsluggable = LegalPlace::feeds(u"ñÿ"_s);
    EXPECT_EQ(unsluggable[0].url, QString::fromUtf8(s.newsSearchOrigin) +
                                      u"/rss/search?q=%22%C3%B1%C3%BF%22&hl=fr&gl=FR&ceid=FR:fr"_s);
    EXPECT_EQ(unsluggable.mid(1, fixedTail.size()), fixedTail);
    // The commune is the fixed city: its own entry stays, the fixed one goes.
    const QList<RssPreset> city = LegalPlace::feeds(QString::fromUtf8(s.cityName));
    EXPECT_EQ(city[1].label, fixedTail[1].label);
    EXPECT_EQ(city[1].url, fixedTail[1].url);
    EXPECT_EQ(city[2], fixedTail[0]);
    EXPECT_EQ(city[3], fixedTail[2]);
}

TEST(LegalPlace, QueryComponents)
{
    // Spaces become '+', letters, digits and "~_." stay, and every other character is
    // percent-encoded.
    EXPECT_EQ(LegalPlace::queryComponent(u"\"Saint-Jean d'Ys & co/1+1=2 ~_.\""_s),
              u"%22Saint-Jean+d%27Ys+%26+co%2F1%2B1%3D2+~_.%22"_s);
}

TEST(LegalPicto, FoldingSuggestionsAndLookups)
{
    // plain lowercases and folds only the listed French accented letters; others, such as Ñ or Œ,
    // are just lowercased.
    EXPECT_EQ(LegalPicto::plain(u"ÉÈÊËÀÂÄÎÏÔÖÙÛÜÇ éèêëàâäîïôöùûüç"_s),
              u"eeeeaaaiioouuuc eeeeaaaiioouuuc"_s);
    EXPECT_EQ(LegalPicto::plain(u"ÑÁÒŒ Ÿ"_s), u"ñáòœ ÿ"_s); // nothing beyond the listed letters

    struct Case
    {
        QString name;
        const char *picto; // none: no suggestion
    };
    // suggest matches the folded name against a keyword table in order and the first hit wins; a
    // name matching nothing, or a blank one, gets no suggestion.
    const Case cases[] = {
        {u"Réseau d'eau"_s, "goutte"},
        {u"Élections municipales"_s, "urne"},
        {u"Avis de décès"_s, "tulipe"},
        {u"PERMIS DE CONSTRUIRE"_s, "maison"},
        {u"Fêtes et cérémonies"_s, "calendrier"},
        // "culture" comes before "agricul" in the table.
        {u"Agriculture"_s, "livre"},
        {u"Agriculteurs"_s, "epi"},
        {u"Divers"_s, nullptr},
        {u"   "_s, nullptr},
        {u""_s, nullptr},
    };
    for (const Case &c : cases) {
        const LegalPictoEntry *entry = LegalPicto::suggest(c.name);
        if (!c.picto) {
            EXPECT_EQ(entry, nullptr) << qPrintable(c.name);
        } else {
            ASSERT_NE(entry, nullptr) << qPrintable(c.name);
            EXPECT_STREQ(entry->id, c.picto) << qPrintable(c.name);
        }
    }

    // The table holds 30 pictograms; byId and color match exactly and case-sensitively, giving
    // null or an empty colour otherwise.
    ASSERT_EQ(LegalPicto::all().size(), 30u);
    EXPECT_EQ(LegalPicto::byId(u"maison"_s)->labelText(), u"Urbanisme"_s);
    EXPECT_EQ(LegalPicto::byId(u"Maison"_s), nullptr);
    EXPECT_EQ(LegalPicto::byId(u""_s), nullptr);
    // Every pictogram's colour is in the palette.
    for (const LegalPictoEntry &entry : LegalPicto::all())
        EXPECT_FALSE(LegalPicto::color(entry.colorName).isEmpty()) << entry.id;
    EXPECT_EQ(LegalPicto::color("marine"), u"#2C5D8A"_s);
    EXPECT_TRUE(LegalPicto::color("Marine").isEmpty());
}

TEST(LegalSettingsChoices, ChipsAndTheValueEachShows)
{
    // Chips are flattened to value=label so order and wording are compared at once.
    const auto labels = [](const QList<LegalSettingChoice> &choices) {
        QStringList list;
        for (const LegalSettingChoice &choice : choices)
            list << QString::number(choice.value) + u'=' + choice.label;
        return list;
    };
    EXPECT_EQ(labels(legalInactivityChoices()),
              (QStringList{u"60=60 s"_s, u"90=90 s"_s, u"120=120 s"_s, u"180=180 s"_s}));
    EXPECT_EQ(labels(legalIdleSwitchChoices()),
              (QStringList{u"0=Jamais"_s, u"2=2 min"_s, u"5=5 min"_s, u"10=10 min"_s,
                           u"15=15 min"_s, u"30=30 min"_s}));

    struct Case
    {
        const QList<LegalSettingChoice> &choices;
        int value;
        int chip; // -1: none selected
    };
    const Case cases[] = {
        {legalInactivityChoices(), 90, 1},  {legalInactivityChoices(), 180, 3},
        {legalInactivityChoices(), 75, -1}, {legalInactivityChoices(), 0, -1},
        {legalIdleSwitchChoices(), 0, 0},   {legalIdleSwitchChoices(), 30, 5},
        {legalIdleSwitchChoices(), 3, -1},  {legalIdleSwitchChoices(), -2, -1},
    };
    // legalChoiceIndex returns the position of the chip with exactly that value, or -1 when no
    // chip matches.
    for (const Case &c : cases)
        EXPECT_EQ(legalChoiceIndex(c.choices, c.value), c.chip) << c.value;

    // Whether the kiosk ever passes to the other items decides whether what follows them shows.
    EXPECT_FALSE(legalIdleSwitches(0));
    EXPECT_FALSE(legalIdleSwitches(-5));
    EXPECT_TRUE(legalIdleSwitches(2));
}

} // namespace
} // namespace vp
