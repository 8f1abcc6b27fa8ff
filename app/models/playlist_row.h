#pragma once

#include "models/playlist_item.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace vp {

// One line of the programme editor's list: a single item, or a batch of photos imported together
// that still sit next to each other. Positions are those of the item list the row was built from
// and mean nothing once that list changes.
struct PlaylistRow
{
    bool isBatch = false;
    // Position of the first item of the row (the only one of a single row).
    int start = 0;
    // How many consecutive items the row covers: 1 for a single row, 2 or more for a batch.
    int count = 1;
    // The batch's group; empty for a single row.
    QString groupId{};

    // Position of a single row's item; -1 for a batch.
    int index() const { return isBatch ? -1 : start; }
    // What the row's widget is known by, so that it keeps its state when the row moves: the
    // item id, or "group_" followed by the group of a batch.
    QString key(const QList<PlaylistItem> &items) const;

    bool operator==(const PlaylistRow &) const = default;
};

// The rows of `items`, in order. A batch is a run of two or more consecutive items with the same
// batch group; a lone member of a group is a single row, and two neighbouring runs of different
// groups are two batches.
QList<PlaylistRow> buildRows(const QList<PlaylistItem> &items);

// `items` with the row at `row` swapped with its neighbour at `row + delta` (delta -1 or +1),
// each row moving as a whole. Unchanged when the neighbour does not exist.
QList<PlaylistItem> moveRow(const QList<PlaylistItem> &items, int row, int delta);

// `items` with the row at `from` taken out and put back so that it stands where the row at `to`
// stood. Unchanged when either is outside the rows or when they are equal.
QList<PlaylistItem> moveRowTo(const QList<PlaylistItem> &items, int from, int to);

// The same two moves of `values`, one per item and in the items' order, `rows` being the items'
// rows: what is kept beside each item follows it.
template <typename T>
QList<T> moveRow(const QList<PlaylistRow> &rows, QList<T> values, int row, int delta)
{
    const int target = row + delta;
    if (row < 0 || row >= rows.size() || target < 0 || target >= rows.size() || delta == 0)
        return values;
    const PlaylistRow &first = rows.at(std::min(row, target));
    const PlaylistRow &second = rows.at(std::max(row, target));
    // The two rows stand side by side: the first goes after the second.
    std::rotate(values.begin() + first.start, values.begin() + second.start,
                values.begin() + second.start + second.count);
    return values;
}

template <typename T>
QList<T> moveRowTo(const QList<PlaylistRow> &rows, QList<T> values, int from, int to)
{
    if (from < 0 || from >= rows.size() || to < 0 || to >= rows.size() || from == to) return values;
    // One copy of the list, whose values between the two places turn round: a long programme is
    // not copied value by value again for each of its rows.
    const PlaylistRow &moving = rows.at(from);
    const PlaylistRow &target = rows.at(to);
    const auto at = [&values](int index) { return values.begin() + index; };
    if (from < to) {
        std::rotate(at(moving.start), at(moving.start + moving.count),
                    at(target.start + target.count));
    } else {
        std::rotate(at(target.start), at(moving.start), at(moving.start + moving.count));
    }
    return values;
}

// How a row is named where rows are listed: "N photos" for a batch, else the item's title.
QString rowLabel(const PlaylistRow &row, const QList<PlaylistItem> &items);

// The subtitle of a batch card: "N s chacune" when every member has the same duration, else
// "durées différentes".
QString batchDurationSummary(const QList<PlaylistItem> &members);

} // namespace vp
