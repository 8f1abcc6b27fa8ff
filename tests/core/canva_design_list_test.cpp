// The Canva dialog's list of designs as plain values: pages taken one after another or in place
// of the list, the continuation asked for, the generations, and the rows of the grid.
#include "models/accounts/canva_design_list.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// Builds designs with the given ids and a shared title, leaving the other fields at their
// defaults.
QList<CanvaDesign> designs(std::initializer_list<const char *> ids)
{
    QList<CanvaDesign> out;
    for (const char *id : ids)
        out.append(CanvaDesign{QString::fromLatin1(id), u"Titre"_s});
    return out;
}

QStringList idsOf(const CanvaDesignList &list)
{
    QStringList ids;
    for (const CanvaDesign &design : list.designs())
        ids << design.id;
    return ids;
}

// The key of each row, top to bottom.
QStringList rowKeys(const CanvaDesignList &list, int columns)
{
    QStringList keys;
    // The number of rows depends on the column count passed, so the same list has different rows
    // for different grid widths.
    for (qsizetype row = 0; row < list.rowCount(columns); ++row)
        keys << list.rowKey(row, columns);
    return keys;
}

// Each step takes a page and then checks the held ids, the continuation, hasMore and the
// generation.
TEST(CanvaDesignList, pagesAddOrReplaceAndCarryTheirContinuation)
{
    struct Step
    {
        QList<CanvaDesign> page;
        QString continuation;
        // True extends the held list with the page. False replaces the list, and the generation
        // goes up only if something was held before, whether designs or just a continuation.
        bool more;
        QStringList ids;
        int generation;
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
    };
    // In the last case the first step holds no designs but does hold "p2", so the replacing second
    // step still bumps the generation to 1.
    const Case cases[] = {
        {"first page then the next one",
         {{designs({"a", "b"}), u"p2"_s, false, {u"a"_s, u"b"_s}, 0},
          {designs({"c"}), u""_s, true, {u"a"_s, u"b"_s, u"c"_s}, 0}}},
        {"a new search replaces the list and starts a generation",
         {{designs({"a", "b"}), u"p2"_s, false, {u"a"_s, u"b"_s}, 0},
          {designs({"x"}), u""_s, false, {u"x"_s}, 1}}},
        {"an empty first page keeps the generation",
         {{{}, u""_s, false, {}, 0}, {designs({"a"}), u""_s, false, {u"a"_s}, 0}}},
        {"a list holding only a continuation is emptied too",
         {{{}, u"p2"_s, false, {}, 0}, {designs({"a"}), u""_s, false, {u"a"_s}, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CanvaDesignList list;
        for (const Step &step : c.steps) {
            list.take(step.page, step.continuation, step.more);
            EXPECT_EQ(idsOf(list), step.ids);
            EXPECT_EQ(list.continuation(), step.continuation);
            // hasMore follows the stored continuation only: it is true exactly when that
            // continuation is non-empty.
            EXPECT_EQ(list.hasMore(), !step.continuation.isEmpty());
            EXPECT_EQ(list.generation(), step.generation);
        }
    }
}

TEST(CanvaDesignList, asksForTheNextPageOnlyForMore)
{
    CanvaDesignList list;
    // An empty list has no continuation to offer.
    EXPECT_EQ(list.continuationFor(true), u""_s);
    list.take(designs({"a"}), u"p2"_s, false);
    EXPECT_EQ(list.continuationFor(true), u"p2"_s);
    // Asking for a fresh listing (false) sends no continuation even though one is held.
    EXPECT_EQ(list.continuationFor(false), u""_s);

    // clear returns true because designs were held, and it bumps the generation from 0 to 1.
    EXPECT_TRUE(list.clear());
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.continuationFor(true), u""_s);
    EXPECT_EQ(list.generation(), 1);
    // Nothing held: nothing to tell the grid.
    EXPECT_FALSE(list.clear());
    EXPECT_EQ(list.generation(), 1);
}

TEST(CanvaDesignList, rowsFollowTheColumnsAndKeepTheirKeysWhenAPageIsAdded)
{
    struct Case
    {
        int designs;
        int columns;
        QStringList keys;
    };
    // Each case takes the first c.designs of these seven with more false, so every list starts at
    // generation 0.
    const QList<CanvaDesign> seven = designs({"1", "2", "3", "4", "5", "6", "7"});
    // The keys read generation:start:length:columns. For example, 7 designs in 3 columns give rows
    // starting at 0, 3 and 6 with lengths 3, 3 and 1, so the last key is "0:6:1:3".
    const Case cases[] = {
        {0, 3, {}},
        {1, 2, {u"0:0:1:2"_s}},
        {6, 3, {u"0:0:3:3"_s, u"0:3:3:3"_s}},
        {7, 3, {u"0:0:3:3"_s, u"0:3:3:3"_s, u"0:6:1:3"_s}},
        {7, 4, {u"0:0:4:4"_s, u"0:4:3:4"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.designs << " designs, " << c.columns << " columns");
        CanvaDesignList list;
        list.take(seven.first(c.designs), {}, false);
        EXPECT_EQ(list.rowCount(c.columns), c.keys.size());
        EXPECT_EQ(rowKeys(list, c.columns), c.keys);
        for (qsizetype row = 0; row < c.keys.size(); ++row) {
            // Relies on that key layout: part 1 is the row's start and part 2 its length.
            const QStringList parts = c.keys.at(row).split(u':');
            EXPECT_EQ(list.rowStart(row, c.columns), parts.at(1).toInt());
            EXPECT_EQ(list.rowLength(row, c.columns), parts.at(2).toInt());
        }
    }

    // A page added keeps the keys of the full rows before it; the short last row changes.
    CanvaDesignList list;
    // Five designs in 2 columns give the keys 0:0:2:2, 0:2:2:2 and 0:4:1:2.
    list.take(designs({"a", "b", "c", "d", "e"}), u"p2"_s, false);
    const QStringList before = rowKeys(list, 2);
    // Passing true appends f and g. The third row grows to two designs and a fourth row, 0:6:1:2,
    // appears.
    list.take(designs({"f", "g"}), {}, true);
    const QStringList after = rowKeys(list, 2);
    EXPECT_EQ(after.mid(0, 2), before.mid(0, 2));
    EXPECT_EQ(after.at(2), u"0:4:2:2"_s);
    EXPECT_NE(after.at(2), before.at(2));
    // A new listing names other rows, even with the same designs.
    list.take(designs({"a", "b"}), {}, false);
    // Passing false replaces the list and bumps the generation to 1, so the key starts with 1.
    EXPECT_EQ(rowKeys(list, 2), QStringList{u"1:0:2:2"_s});
}

} // namespace
} // namespace vp
