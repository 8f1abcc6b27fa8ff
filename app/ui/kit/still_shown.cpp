#include "ui/kit/still_shown.h"

#include <QStackedWidget>
#include <QWidget>

namespace vp {

bool stillShown(const QObject *object)
{
    if (!object) return false;
    const QObject *owner = object;
    while (owner && !owner->isWidgetType())
        owner = owner->parent();
    for (auto *widget = static_cast<const QWidget *>(owner); widget;
         widget = widget->parentWidget()) {
        // Hidden on purpose (a widget not shown yet is hidden only until its window appears).
        if (!widget->isHidden() || !widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            continue;
        }
        const auto *stack = qobject_cast<const QStackedWidget *>(widget->parentWidget());
        if (!stack || stack->indexOf(widget) < 0) return false;
    }
    return true;
}

} // namespace vp
