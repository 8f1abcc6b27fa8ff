#pragma once

#include <QLayout>
#include <QWidget>

namespace vp {

// Empties `layout`. Its rows may be going from their own click (a picked hit clears the hits, a
// removed row removes itself), so each widget leaves the form at once, hidden and without its
// object names, and is deleted once that click is over.
inline void releaseLayoutWidgets(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->setObjectName(QString());
            for (QObject *child : widget->findChildren<QObject *>())
                child->setObjectName(QString());
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace vp
