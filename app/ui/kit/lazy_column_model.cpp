#include "ui/kit/lazy_column_model.h"

namespace vp {

int LazyColumnModel::kind(int) const
{
    return 0;
}

std::size_t LazyColumnModel::face(int) const
{
    return 0;
}

} // namespace vp
