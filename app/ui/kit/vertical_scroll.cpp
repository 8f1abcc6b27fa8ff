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

// Scrolls `scroll` so that the whole of `focused`, a control of its content, is in view with some
// room around it; a control taller than the view, the part where its cursor is (Qt's own
// ensureWidgetVisible() shows only that part of a text field, which can leave half a field and
// its ring out of view).
void bringIntoView(QScrollArea *scroll, QWidget *focused)
{
    const QRect place(focused->mapTo(scroll->widget(), QPoint(0, 0)), focused->size());
    const QSize room = scroll->viewport()->size();
    if (place.height() + 2 * kFocusRoom > room.height()) {
        scroll->ensureWidgetVisible(focused, kFocusRoom, kFocusRoom);
        return;
    }
    scroll->ensureVisible(place.center().x(), place.center().y(),
                          std::min(place.width() / 2 + kFocusRoom, room.width() / 2),
                          place.height() / 2 + kFocusRoom);
}

// One for the program: sees every control that takes the focus, and has each scroll area of
// showFocusIn() around it scroll it into view, the innermost first, so that an outer area scrolls
// to where the inner one has put it. This is the one place that does: a lazy column's area is
// scrolled here by the column (a part that `ShowsItsFocus`), and what QScrollArea does itself after
// a Tab from inside it (ensureWidgetVisible()) finds the control already in view.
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
        // A part met on the way out that shows its focus itself: the nearest scroll area is
        // its own.
        ShowsItsFocus *part = nullptr;
        // Up to the window, which may be a scroll area itself.
        for (QWidget *around = focused->parentWidget(); around;
             around = around->isWindow() ? nullptr : around->parentWidget()) {
            if (!part) part = dynamic_cast<ShowsItsFocus *>(around);
            auto *scroll = qobject_cast<QScrollArea *>(around);
            if (!scroll) continue;
            if (scroll->property(kShowsFocus).toBool() && scroll->widget() &&
                scroll->widget()->isAncestorOf(focused) && !(part && part->scrollToShow(focused))) {
                bringIntoView(scroll, focused);
            }
            part = nullptr;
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
    if (auto *area = qobject_cast<QScrollArea *>(scroll)) showFocusIn(area);
    return scroll;
}

void showFocusIn(QScrollArea *scroll)
{
    scroll->setProperty(kShowsFocus, true);
}

void letScrollAreasFollowFocus(QCoreApplication *application)
{
    application->installEventFilter(new FocusFollower(application));
}

} // namespace vp
