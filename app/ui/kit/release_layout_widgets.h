#pragma once

#include <QLayout>
#include <QWidget>

namespace vp {

// Takes `widget` off the form while it may still be in its own click (a picked hit clears the
// hits, a removed row removes itself): hidden and without its object names at once, deleted once
// that click is over.
inline void releaseWidget(QWidget *widget)
{
    // Hidden first: what the focus does when its control goes may read that control's name.
    widget->hide();
    widget->setObjectName(QString());
    for (QObject *child : widget->findChildren<QObject *>())
        child->setObjectName(QString());
    widget->deleteLater();
}

// Empties `layout`, each of its widgets released as by `releaseWidget`.
inline void releaseLayoutWidgets(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) releaseWidget(widget);
        delete item;
    }
}

} // namespace vp
