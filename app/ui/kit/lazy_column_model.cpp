#include "ui/kit/lazy_column_model.h"

#include <algorithm>

namespace vp {

int LazyColumnModel::kind(int) const
{
    return 0;
}

std::size_t LazyColumnModel::face(int) const
{
    return 0;
}

void LazyColumnModel::announceKeys(const QStringList &before, const QStringList &after)
{
    if (before == after) return;
    const int was = int(before.size());
    const int now = int(after.size());
    // The keys the two lists begin and end with alike.
    int head = 0;
    while (head < was && head < now && before.at(head) == after.at(head))
        ++head;
    int tail = 0;
    while (tail < was - head && tail < now - head &&
           before.at(was - 1 - tail) == after.at(now - 1 - tail))
        ++tail;
    if (head + tail == was) return emit inserted(head, now - was);
    if (head + tail == now) return emit removed(head, was - now);
    if (was != now) return emit reset();
    // Between them, the same keys in another order: one block moved up or down.
    const int end = was - tail;
    const auto same = [&](int from, int to, int at) {
        return std::equal(before.begin() + from, before.begin() + to, after.begin() + at);
    };
    // The block that ended the middle now begins it.
    const int up = int(before.indexOf(after.at(head), head));
    const bool movedUp = up > head && same(up, end, head) && same(head, up, head + end - up);
    // The block that began the middle now ends it.
    const int down = int(before.indexOf(after.at(end - 1), head)) + 1;
    const bool movedDown =
        down > head && down < end && same(head, down, end - (down - head)) && same(down, end, head);
    if (movedUp && (!movedDown || end - up <= down - head)) return emit moved(up, end - up, head);
    if (movedDown) return emit moved(head, down - head, end - (down - head));
    emit reset();
}

} // namespace vp
