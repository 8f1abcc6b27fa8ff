#pragma once

#include <QList>
#include <QWidget>

#include <algorithm>

namespace vp::test {

// The widgets of type `T` under `root` whose names are or match `name` (a text or a regular
// expression), top to bottom as they are drawn: a lazy column keeps its rows by key wherever they
// move, so the order they were made in says nothing.
template <typename T, typename Name> QList<T *> shownInOrder(QWidget *root, const Name &name)
{
    QList<T *> found = root->findChildren<T *>(name);
    std::stable_sort(found.begin(), found.end(), [root](const T *a, const T *b) {
        return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y();
    });
    return found;
}

} // namespace vp::test
