#include "ui/kit/vertical_scroll.h"

#include <QScrollArea>

namespace vp {

QScrollArea *setUpVerticalScroll(QScrollArea *scroll, const QString &objectName)
{
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leaveFocusToContent(scroll);
    return scroll;
}

QAbstractScrollArea *leaveFocusToContent(QAbstractScrollArea *scroll)
{
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setFocusPolicy(Qt::NoFocus);
    return scroll;
}

} // namespace vp
