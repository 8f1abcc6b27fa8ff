#include "ui/kit/vertical_scroll.h"

#include <QScrollArea>

namespace vp {

QScrollArea *setUpVerticalScroll(QScrollArea *scroll, const QString &objectName)
{
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

} // namespace vp
