// The editor's rows computed from the item list alone: batches, moves by one and moves to a
// chosen place, labels and batch summaries.
#include "models/playlist_row.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace vp {
namespace {

// "a" .. "z" are items; a group after a colon makes a photo of that batch ("a:g1").
QList<PlaylistItem> itemsOf(const QStringList &specs)
{
    // Every spec becomes an image item whose id is the text before the first colon, and whose
    // batchGroupId is the text after it. For example, "a:g1" gives id "a" in group "g1", and "v"
    // gives id "v" with no group. Because QString::split always returns at least one part,
    // parts.at(0) exists even for an empty spec.
    QList<PlaylistItem> items;
    for (const QString &spec : specs) {
        const QStringList parts = spec.split(QLatin1Char(':'));
        PlaylistItem item;
        item.id = parts.at(0);
        item.type = PlaylistItemType::image;
        if (parts.size() > 1) item.batchGroupId = parts.at(1);
        items.append(item);
    }
    return items;
}

// The ids keep the list's order, so tests can compare the result of a move as a sequence.
QStringList idsOf(const QList<PlaylistItem> &items)
{
    QStringList ids;
    for (const PlaylistItem &item : items)
        ids << item.id;
    return ids;
}

// Each row as its key and the ids it covers: "group_g1[a b]" or "c".
QStringList shapeOf(const QList<PlaylistItem> &items)
{
    // Single rows are written as their key, which the cases show is the item id. A batch row is
    // written as its key plus the ids of items [start, start + count). For example, {"a:g1",
    // "b:g1", "v"} gives "group_g1[a b]" and "v".
    QStringList shape;
    for (const PlaylistRow &row : buildRows(items)) {
        if (!row.isBatch) {
            // A non-batch row that covers more than one item fails whichever test called this
            // helper, even though the helper returns normally.
            EXPECT_EQ(row.count, 1);
            shape << row.key(items);
            continue;
        }
        shape << row.key(items) + QLatin1Char('[') +
                     idsOf(items.mid(row.start, row.count)).join(QLatin1Char(' ')) +
                     QLatin1Char(']');
    }
    return shape;
}

// A batch forms only from two or more neighbouring items of the same group. A group member
// standing alone, or one cut off by another item, becomes a single row, and two neighbouring
// groups never merge.
TEST(PlaylistRows, BatchesAreRunsOfTwoOrMoreOfOneGroup)
{
    struct Case
    {
        const char *name;
        QStringList items;
        QStringList rows;
    };
    const QList<Case> cases = {
        {"empty", {}, {}},
        {"two photos of g1, a video, a third g1 photo",
         {"a:g1", "b:g1", "v", "c:g1"},
         {"group_g1[a b]", "v", "c"}},
        {"a lone member is a single row", {"a:g1", "v"}, {"a", "v"}},
        {"neighbouring groups stay two batches",
         {"a:g1", "b:g1", "c:g2", "d:g2"},
         {"group_g1[a b]", "group_g2[c d]"}},
        {"one group split by another item", {"a:g1", "x", "b:g1"}, {"a", "x", "b"}},
        {"three in a row", {"a:g1", "b:g1", "c:g1"}, {"group_g1[a b c]"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(shapeOf(itemsOf(c.items)), c.rows) << c.name;
    }
}

// Here row and delta count rows, not items. A batch moves as one block, and a single row moving
// past a batch jumps the whole batch. Moves off either end, or from a row that does not exist,
// return the list unchanged.
TEST(PlaylistRows, MovesKeepBatchesWhole)
{
    struct Case
    {
        const char *name;
        QStringList items;
        int row;
        int delta;
        QStringList ids;
    };
    const QList<Case> cases = {
        {"the lone g1 photo up joins the batch",
         {"a:g1", "b:g1", "v", "c:g1"},
         2,
         -1,
         {"a", "b", "c", "v"}},
        {"a batch jumps a single row", {"a:g1", "b:g1", "v"}, 0, +1, {"v", "a", "b"}},
        {"a single row jumps a whole batch",
         {"v", "a:g1", "b:g1", "c:g1"},
         0,
         +1,
         {"a", "b", "c", "v"}},
        {"two batches swap",
         {"a:g1", "b:g1", "c:g2", "d:g2", "e:g2"},
         1,
         -1,
         {"c", "d", "e", "a", "b"}},
        {"first row up does nothing", {"x", "y"}, 0, -1, {"x", "y"}},
        {"last row down does nothing", {"x", "y"}, 1, +1, {"x", "y"}},
        {"a row outside does nothing", {"x", "y"}, 5, -1, {"x", "y"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(idsOf(moveRow(itemsOf(c.items), c.row, c.delta)), c.ids) << c.name;
    }
    // In the first case, the rows are [a b], v and c. Moving row 2 (c) up swaps it with v, giving
    // a b c v. The three g1 photos are then neighbours and rebuild as one batch of three.
    EXPECT_EQ(shapeOf(moveRow(itemsOf({"a:g1", "b:g1", "v", "c:g1"}), 2, -1)),
              QStringList({"group_g1[a b c]", "v"}));
}

// Over the rows x, [a b], y and z (indices 0 to 3), the moved row takes the target's place. Moving
// up lands before the target and moving down lands after it. For example, from 0 to 1 puts x after
// the batch, giving a b x y z. A target of 4, or a negative source, is outside the four rows and
// changes nothing.
TEST(PlaylistRows, MoveToTakesThePlaceOfTheChosenRow)
{
    struct Case
    {
        const char *name;
        int from;
        int to;
        QStringList ids;
    };
    // Rows: x, batch [a b], y, z.
    const QStringList items = {"x", "a:g1", "b:g1", "y", "z"};
    const QList<Case> cases = {
        {"the row just above: before it", 2, 1, {"x", "y", "a", "b", "z"}},
        {"the last row: at the end", 1, 3, {"x", "y", "z", "a", "b"}},
        {"the batch just below: after it", 0, 1, {"a", "b", "x", "y", "z"}},
        {"the first row: at the start", 3, 0, {"z", "x", "a", "b", "y"}},
        {"itself: nothing", 1, 1, {"x", "a", "b", "y", "z"}},
        {"outside: nothing", 0, 4, {"x", "a", "b", "y", "z"}},
        {"negative: nothing", -1, 0, {"x", "a", "b", "y", "z"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(idsOf(moveRowTo(itemsOf(items), c.from, c.to)), c.ids) << c.name;
    }
}

// A batch is labelled with its photo count. A single row's index() is its item's position, and a
// batch row reports -1.
TEST(PlaylistRows, LabelsAndBatchSummaries)
{
    QList<PlaylistItem> items = itemsOf({"a:g1", "b:g1", "c:g1", "t"});
    // The last item becomes a text slide with the same id and no group, so it stays a single row
    // with its own non-empty label.
    items[3] =
        PlaylistItem::textSlide({.id = QStringLiteral("t"), .text = QStringLiteral("Soldes")});
    const QList<PlaylistRow> rows = buildRows(items);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rowLabel(rows.at(0), items), QStringLiteral("3 photos"));
    EXPECT_FALSE(rowLabel(rows.at(1), items).isEmpty());
    EXPECT_EQ(rows.at(1).index(), 3);
    EXPECT_EQ(rows.at(0).index(), -1);

    // These photos carry only a type and an optional duration, with no ids. The summary is
    // computed from this member list alone.
    const auto withDurations = [](std::initializer_list<std::optional<int>> durations) {
        QList<PlaylistItem> members;
        for (const std::optional<int> &seconds : durations) {
            PlaylistItem photo;
            photo.type = PlaylistItemType::image;
            photo.durationSec = seconds;
            members.append(photo);
        }
        return members;
    };
    // With 5, 5 and 8 seconds the durations differ. Two photos of 7 s share one duration and get
    // the "each" form.
    EXPECT_EQ(batchDurationSummary(withDurations({5, 5, 8})), QStringLiteral("durées différentes"));
    EXPECT_EQ(batchDurationSummary(withDurations({7, 7})), QStringLiteral("7 s chacune"));
    // A photo without its own duration is shown with 5 s, so it matches a 5 s photo.
    EXPECT_EQ(batchDurationSummary(withDurations({std::nullopt, 5})),
              QStringLiteral("5 s chacune"));
}

} // namespace
} // namespace vp
