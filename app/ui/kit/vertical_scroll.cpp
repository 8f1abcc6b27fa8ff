#include "ui/kit/vertical_scroll.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollArea>
#include <QVariant>

#include <algorithm>

namespace vp {

namespace {

const char kShowsFocus[] = "vpShowsFocus";
const char kFollowerName[] = "vpFocusFollower";

// Room kept between a control brought into view and the edge of the view.
constexpr int kMargin = 16;

// Scrolls `scroll` so that the whole of `focused`, a control of its content, is in view with some
// room around it; a control taller than the view, the part where its cursor is (Qt's own
// ensureWidgetVisible() shows only that part of a text field, which can leave half a field and
// its ring out of view).
void bringIntoView(QScrollArea *scroll, QWidget *focused)
{
    const QRect place(focused->mapTo(scroll->widget(), QPoint(0, 0)), focused->size());
    const QSize room = scroll->viewport()->size();
    if (place.height() + 2 * kMargin > room.height()) {
        scroll->ensureWidgetVisible(focused);
        return;
    }
    scroll->ensureVisible(place.center().x(), place.center().y(),
                          std::min(place.width() / 2 + kMargin, room.width() / 2),
                          place.height() / 2 + kMargin);
}

// One for the program: sees every control that takes the focus, and has each scroll area set up
// here around it scroll it into view, the innermost first, so that an outer area scrolls to where
// the inner one has put it.
class FocusFollower : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType()) return false;
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        // The keyboard's moves only. A click takes the focus where the pointer is, the window's
        // return where the focus was, and the program gives it back to a control the user had
        // pressed while the screen shows something else (the outcome of what it did).
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            break;
        default:
            return false;
        }
        auto *focused = static_cast<QWidget *>(watched);
        for (QWidget *around = focused->parentWidget(); around && !around->isWindow();
             around = around->parentWidget()) {
            auto *scroll = qobject_cast<QScrollArea *>(around);
            if (scroll && scroll->property(kShowsFocus).toBool() && scroll->widget() &&
                scroll->widget()->isAncestorOf(focused)) {
                bringIntoView(scroll, focused);
            }
        }
        return false;
    }
};

} // namespace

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
    if (qobject_cast<QScrollArea *>(scroll)) {
        scroll->setProperty(kShowsFocus, true);
        QCoreApplication *application = QCoreApplication::instance();
        const QString name = QLatin1String(kFollowerName);
        if (!application->findChild<QObject *>(name, Qt::FindDirectChildrenOnly)) {
            auto *follower = new FocusFollower(application);
            follower->setObjectName(name);
            application->installEventFilter(follower);
        }
    }
    return scroll;
}

} // namespace vp
