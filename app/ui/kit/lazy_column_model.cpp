#include "ui/kit/lazy_column_model.h"

namespace vp {

int LazyColumnModel::kind(int) const
{
    return 0;
}

bool LazyColumnModel::measured(int) const
{
    return false;
}

int LazyColumnModel::measure(int row, int width)
{
    return sizeHint(kind(row), width);
}

std::size_t LazyColumnModel::face(int) const
{
    return 0;
}

QString LazyColumnModel::key(int) const
{
    return {};
}

bool LazyColumnModel::update(int, QWidget *)
{
    return false;
}

} // namespace vp
