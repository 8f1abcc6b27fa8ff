#pragma once

#include <QSizePolicy>
#include <QWidget>

namespace vp {

// Hidden, `widget` keeps its place in its layout, so that what stands beside or below it does
// not move; nor, in a sheet standing on the window's bottom edge, what stands above it.
inline void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace vp
