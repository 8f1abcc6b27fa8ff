/*
 * Keeps an ordered list of guarded screen pointers alongside the stacked widget's own pages: push
 * appends and shows a screen, and closeTop removes the last one and shows the one below. The back
 * shortcut and the application-wide mouse filter both go through back(), which prefers the top
 * screen's back handler over popping. Each push records the focused control under the new screen,
 * and closeTop gives the focus back to it. Entries for destroyed screens are dropped before any
 * pop.
 */
#include "ui/kit/screen_stack.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShortcut>

#include <algorithm>

namespace vp {

ScreenStack::ScreenStack(QWidget *parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("screenStack"));
    auto *back = new QShortcut(this);
    back->setObjectName(QStringLiteral("screenStackBack"));
    back->setKeys({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left),
                   QKeySequence(Qt::Key_Back)});
    // Active only while the focus is within the stack or its screens.
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, [this] { this->back(); });
    // The mouse's back button is pressed over whatever widget is under it.
    qApp->installEventFilter(this);
}

bool ScreenStack::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Swallowed only when back() did something; otherwise the press goes on to the widget.
        if (widget && (widget == this || isAncestorOf(widget)) && back()) return true;
    }
    return QStackedWidget::eventFilter(watched, event);
}

ScreenStack *ScreenStack::of(const QWidget *widget)
{
    for (QWidget *current = widget ? widget->parentWidget() : nullptr; current;
         current = current->parentWidget()) {
        if (auto *stack = qobject_cast<ScreenStack *>(current)) return stack;
    }
    return nullptr;
}

void ScreenStack::push(QWidget *screen)
{
    // A null or already pushed screen is ignored, so the list holds each screen once.
    if (!screen || m_screens.contains(screen)) return;
    // The control that opened the screen, most often the one just pressed, gets the focus back
    // when the screen closes.
    const QWidget *under = currentWidget();
    QWidget *focus = window()->focusWidget();
    if (under && focus && under->isAncestorOf(focus)) m_pressed.insert(screen, focus);
    m_screens.append(screen);
    addWidget(screen);
    setCurrentWidget(screen);
    screen->setFocus(Qt::OtherFocusReason);
}

void ScreenStack::setBackHandler(QWidget *screen, std::function<void()> handler)
{
    if (handler) {
        m_backHandlers.insert(screen, std::move(handler));
    } else {
        m_backHandlers.remove(screen);
    }
}

bool ScreenStack::back()
{
    // Screens deleted by others leave null guards, which are dropped before counting.
    m_screens.removeAll(nullptr);
    // A single screen left is the root: there is nothing to leave.
    if (m_screens.size() <= 1) return false;
    if (const auto handler = m_backHandlers.constFind(m_screens.last().data());
        handler != m_backHandlers.constEnd()) {
        // A copy: the handler may close the screen, which drops its entry.
        const std::function<void()> ask = *handler;
        ask();
        return true;
    }
    return pop();
}

bool ScreenStack::pop()
{
    m_screens.removeAll(nullptr);
    if (m_screens.size() <= 1) return false;
    closeTop();
    return true;
}

bool ScreenStack::pop(QWidget *screen)
{
    m_screens.removeAll(nullptr);
    const qsizetype index = m_screens.indexOf(screen);
    // Index 0 is the root and -1 means not on the stack: both refuse. For index 2 on a stack of 4,
    // two screens close and indexes 0 and 1 remain.
    if (index <= 0) return false;
    while (m_screens.size() > index)
        closeTop();
    return true;
}

void ScreenStack::closeTop()
{
    // Non-null here: every caller has dropped the null guards first.
    QPointer<QWidget> screen = m_screens.takeLast();
    m_backHandlers.remove(screen.data());
    const QPointer<QWidget> pressed = m_pressed.take(screen.data());
    removeWidget(screen);
    if (!m_screens.isEmpty()) setCurrentWidget(m_screens.last());
    screen->hide();
    // Without it the focus goes to the first control of the screen shown again (its back arrow),
    // which the next Space presses.
    if (pressed && pressed->isVisible() && pressed->isEnabled() && !m_screens.isEmpty() &&
        m_screens.last()->isAncestorOf(pressed)) {
        pressed->setFocus(Qt::OtherFocusReason);
    }
    emit screenClosed(screen);
    // Deleted later, so listeners of screenClosed and the click that closed the screen still run
    // with it alive.
    if (screen) screen->deleteLater();
}

QWidget *ScreenStack::top() const
{
    for (qsizetype i = m_screens.size() - 1; i >= 0; --i) {
        // Null guards are skipped: the list is cleaned only by the pops.
        if (m_screens.at(i)) return m_screens.at(i);
    }
    return nullptr;
}

int ScreenStack::depth() const
{
    // Counts only the screens still alive.
    return static_cast<int>(std::count_if(m_screens.begin(), m_screens.end(),
                                          [](const QPointer<QWidget> &s) { return !s.isNull(); }));
}

} // namespace vp
