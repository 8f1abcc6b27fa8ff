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
    const QList<PlaylistRow> rows = buildRows(items);
    const int target = row + delta;
    if (row < 0 || row >= rows.size() || target < 0 || target >= rows.size() || delta == 0) {
        return items;
    }
    const PlaylistRow &first = rows.at(std::min(row, target));
    const PlaylistRow &second = rows.at(std::max(row, target));
    QList<PlaylistItem> moved = items;
    int at = first.start;
    for (int k = 0; k < second.count; ++k)
        moved[at++] = items.at(second.start + k);
    for (int k = 0; k < first.count; ++k)
        moved[at++] = items.at(first.start + k);
    return moved;
}

QList<PlaylistItem> moveRowTo(const QList<PlaylistItem> &items, int from, int to)
{
    const QList<PlaylistRow> rows = buildRows(items);
    if (from < 0 || from >= rows.size() || to < 0 || to >= rows.size() || from == to) {
        return items;
    }
    // One copy of the list, whose items between the two places turn round: a long programme is
    // not copied item by item again for each of its rows.
    const PlaylistRow &moving = rows.at(from);
    const PlaylistRow &target = rows.at(to);
    QList<PlaylistItem> moved = items;
    const auto at = [&moved](int index) { return moved.begin() + index; };
    if (from < to) {
        std::rotate(at(moving.start), at(moving.start + moving.count),
                    at(target.start + target.count));
    } else {
        std::rotate(at(target.start), at(moving.start), at(moving.start + moving.count));
    }
    return moved;
}

QString rowLabel(const PlaylistRow &row, const QList<PlaylistItem> &items)
{
    if (row.isBatch) return QStringLiteral("%1 photos").arg(row.count);
    return row.start >= 0 && row.start < items.size() ? titleOf(items.at(row.start)) : QString();
}

QString batchDurationSummary(const QList<PlaylistItem> &members)
{
    if (members.isEmpty()) return QStringLiteral("durées différentes");
    const int first = members.first().durationSec.value_or(kShownPhotoDuration);
    for (const PlaylistItem &member : members) {
        if (member.durationSec.value_or(kShownPhotoDuration) != first) {
            return QStringLiteral("durées différentes");
        }
    }
    return QStringLiteral("%1 s chacune").arg(first);
}

} // namespace vp
