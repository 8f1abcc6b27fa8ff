// The add sheet's data: every choice offered once, the search with its folding, and the colours.
#include "models/add_item_catalogue.h"
#include "models/modules/round_item.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <QSet>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using C = KindId;

QList<KindId> choicesOf(const QList<AddItemEntry> &entries)
{
    QList<KindId> choices;
    for (const AddItemEntry &entry : entries)
        choices << entry.kind;
    return choices;
}

TEST(AddItemCatalogue, EveryChoiceIsOfferedOnceByOneOfTheShapes)
{
    QList<KindId> offered;
    for (const AddItemCategory &category : AddItemCatalogue::rectangular()) {
        offered << choicesOf(category.entries);
    }
    const QList<AddItemCategory> &round = AddItemCatalogue::round();
    ASSERT_EQ(round.size(), 2);
    EXPECT_EQ(round.at(0).key, u"round"_s);
    offered << choicesOf(round.at(0).entries);
    // The round sheet's photos and videos repeat the rectangular entries, without Canva.
    EXPECT_EQ(choicesOf(round.at(1).entries), (QList<KindId>{C::media, C::unsplash}));
    EXPECT_EQ(round.at(1).entries.at(0).subtitle, u"Depuis la galerie — plusieurs à la fois"_s);

    // Every kind with a line of its own in the table of kinds, once; videos and road traffic
    // are not added from the sheet.
    QSet<KindId> withLine;
    for (const ItemKind &kind : ItemKind::all()) {
        if (kind.isOffered()) withLine.insert(kind.id);
    }
    EXPECT_FALSE(withLine.contains(C::video));
    EXPECT_FALSE(withLine.contains(C::traffic));
    EXPECT_EQ(QSet<KindId>(offered.begin(), offered.end()), withLine);
    EXPECT_EQ(offered.size(), withLine.size());
}

// The categories in the sheet's order, each with its kinds by their rank in the table of kinds.
TEST(AddItemCatalogue, CategoriesListTheirKindsInOrder)
{
    const std::pair<QString, QList<KindId>> expected[] = {
        {u"media"_s, {C::media, C::canva, C::unsplash}},
        {u"info"_s,
         {C::clock, C::worldClock, C::weather, C::dayInfo, C::countdown, C::birthdays,
          C::horoscope}},
        {u"business"_s,
         {C::meetingRoom, C::doorSign, C::availability, C::queue, C::queueKiosk, C::calendar,
          C::kpi, C::text, C::qrCode, C::html}},
        {u"news"_s, {C::rss, C::finance, C::stock}},
        {u"social"_s, {C::socialFeed, C::googleReviews, C::youtube}},
        {u"transport"_s, {C::sncf, C::sncfArrivals}},
        {u"shop"_s, {C::menu}},
        {u"public"_s, {C::legalBoard}},
        {u"funeral"_s, {C::funeral}},
    };
    const QList<AddItemCategory> &sheet = AddItemCatalogue::rectangular();
    ASSERT_EQ(sheet.size(), std::size(expected));
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        EXPECT_EQ(sheet.at(i).key, expected[i].first);
        EXPECT_EQ(choicesOf(sheet.at(i).entries), expected[i].second) << i;
    }
}

TEST(AddItemCatalogue, RoundEntriesAreNamedAfterTheirModules)
{
    const QList<AddItemEntry> &entries = AddItemCatalogue::round().at(0).entries;
    const QStringList rawTypes = {
        u"round_clock"_s,     u"round_world_clock"_s, u"round_weather"_s,   u"round_day"_s,
        u"round_horoscope"_s, u"round_birthdays"_s,   u"round_countdown"_s, u"round_kpi"_s,
        u"round_reviews"_s,   u"round_qr"_s,          u"round_message"_s,   u"round_brand"_s,
        u"round_stock"_s,     u"round_finance"_s,
    };
    ASSERT_EQ(entries.size(), rawTypes.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries.at(i).label, roundModuleTitle(rawTypes.at(i)));
    }
    EXPECT_EQ(entries.at(13).label, u"Cours des monnaies (rond)"_s);
    QStringList fresh;
    for (const AddItemEntry &entry : entries) {
        if (entry.isNew) fresh << entry.label;
    }
    EXPECT_EQ(fresh, (QStringList{u"Horoscope (rond)"_s, u"Cours des monnaies (rond)"_s}));
}

TEST(AddItemCatalogue, Search)
{
    struct Case
    {
        const char *query;
        bool round;
        QList<KindId> expected;
    };
    const QList<Case> cases = {
        {"meteo", false, {C::weather}},
        {"  MÉTÉO ", false, {C::weather}},
        // Through the category title.
        {"transports", false, {C::sncf, C::sncfArrivals}},
        // Through the subtitles, in catalogue order.
        {"sheet", false, {C::kpi, C::menu}},
        {"canva", false, {C::canva}},
        {"canva", true, {}},
        {"meteo", true, {C::roundWeather}},
        // "Photos et vidéos" is both a category and an entry: each choice comes once.
        {"photos", false, {C::media, C::canva, C::unsplash}},
        {"   ", false, {}},
        {"", true, {}},
        {"zzz", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.query) + (c.round ? " (round)" : ""));
        EXPECT_EQ(choicesOf(AddItemCatalogue::matches(AddItemCatalogue::of(c.round),
                                                      QString::fromUtf8(c.query))),
                  c.expected);
    }
}

TEST(AddItemCatalogue, Folding)
{
    EXPECT_EQ(AddItemCatalogue::fold(u"Œuvre ÀÂÄÁ çéèêë îïí ôöó ùûüú"_s),
              u"ouvre aaaa ceeee iii ooo uuuu"_s);
    EXPECT_EQ(AddItemCatalogue::fold(u"Départs SNCF"_s), u"departs sncf"_s);
}

TEST(AddItemCatalogue, Colours)
{
    const auto argb = [](const QColor &color) { return color.rgba(); };
    EXPECT_EQ(argb(AddItemCatalogue::colorOf(AddItemCatalogue::rectangular(), C::weather)),
              0xFFF29D38u);
    EXPECT_EQ(argb(AddItemCatalogue::colorOf(AddItemCatalogue::rectangular(), C::legalBoard)),
              0xFF2C5D8Au);
    EXPECT_EQ(argb(AddItemCatalogue::colorOf(AddItemCatalogue::round(), C::roundQr)), 0xFF14324Fu);
    EXPECT_EQ(argb(AddItemCatalogue::colorOf(AddItemCatalogue::round(), C::unsplash)), 0xFFE85D75u);
    // Not in the catalogue, or a key without colour: the fallback.
    EXPECT_EQ(argb(AddItemCatalogue::colorOf(AddItemCatalogue::round(), C::canva)), 0xFF2C5D8Au);
    EXPECT_EQ(argb(AddItemCatalogue::categoryColor(u"ailleurs"_s)), 0xFF2C5D8Au);
    EXPECT_EQ(argb(AddItemCatalogue::categoryColor(u"funeral"_s)), 0xFF7A6A8Eu);
}

} // namespace
} // namespace vp
