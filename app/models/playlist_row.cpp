/*
 * Groups a programme's items into editor rows and names them. buildRows makes the rows, and the
 * item-list moves rebuild the rows and hand them to the header's templates. The label helpers read
 * one row or one batch. Rows hold positions only, so each call works from the list it is given.
 */
#include "models/playlist_row.h"

#include "models/item_titles.h"

#include <algorithm>

namespace vp {

namespace {

// What a photo without a duration of its own is shown with in its tile.
constexpr int kShownPhotoDuration = 5;

} // namespace

QString PlaylistRow::key(const QList<PlaylistItem> &items) const
{
    if (isBatch) return QStringLiteral("group_") + groupId;
    // A start outside `items` gives an empty key rather than reading past the list.
    return start >= 0 && start < items.size() ? items.at(start).id : QString();
}

QList<PlaylistRow> buildRows(const QList<PlaylistItem> &items)
{
    QList<PlaylistRow> rows;
    const int size = static_cast<int>(items.size());
    int i = 0;
    while (i < size) {
        const std::optional<QString> &group = items.at(i).batchGroupId;
        if (group) {
            int j = i + 1;
            while (j < size && items.at(j).batchGroupId == group)
                ++j;
            // A run of one falls through to a single row. For example, groups A, A, none, B give a
            // batch at 0 of 2, then singles at 2 and 3.
            if (j - i >= 2) {
                rows.append(
                    PlaylistRow{.isBatch = true, .start = i, .count = j - i, .groupId = *group});
                i = j;
                continue;
            }
        }
        rows.append(PlaylistRow{.isBatch = false, .start = i, .count = 1, .groupId = {}});
        ++i;
    }
    return rows;
}

QList<PlaylistItem> moveRow(const QList<PlaylistItem> &items, int row, int delta)
{
    return moveRow(buildRows(items), items, row, delta);
}

QList<PlaylistItem> moveRowTo(const QList<PlaylistItem> &items, int from, int to)
{
    return moveRowTo(buildRows(items), items, from, to);
}

QString rowLabel(const PlaylistRow &row, const QList<PlaylistItem> &items)
{
    if (row.isBatch) return QStringLiteral("%1 photos").arg(row.count);
    return row.start >= 0 && row.start < items.size() ? titleOf(items.at(row.start)) : QString();
}

QString batchDurationSummary(const QList<PlaylistItem> &members)
{
    if (members.isEmpty()) return QStringLiteral("durées différentes");
    // Members without a duration count as 5 s, so a member at 5 s and one that is unset share "5 s
    // chacune".
    const int first = members.first().durationSec.value_or(kShownPhotoDuration);
    for (const PlaylistItem &member : members) {
        if (member.durationSec.value_or(kShownPhotoDuration) != first) {
            return QStringLiteral("durées différentes");
        }
    }
    return QStringLiteral("%1 s chacune").arg(first);
}

} // namespace vp
