/*
 * Defaults: no kind is measured, measure falls back to kind 0's size hint, and no widget is
 * reused.
 */
#include "ui/kit/lazy_row_widgets.h"

namespace vp {

bool LazyRowWidgets::measured(int) const
{
    return false;
}

int LazyRowWidgets::measure(int, int width)
{
    return sizeHint(0, width);
}

bool LazyRowWidgets::reuse(int, QWidget *)
{
    return false;
}

} // namespace vp
