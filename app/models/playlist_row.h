#pragma once

#include "models/playlist_item.h"

#include <QList>
#include <QString>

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

// How a row is named where rows are listed: "N photos" for a batch, else the item's title.
QString rowLabel(const PlaylistRow &row, const QList<PlaylistItem> &items);

// The subtitle of a batch card: "N s chacune" when every member has the same duration, else
// "durées différentes".
QString batchDurationSummary(const QList<PlaylistItem> &members);

} // namespace vp
