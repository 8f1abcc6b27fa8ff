#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStackedWidget>

#include <functional>

namespace vp {

// The full-page screens of the main window: the home screen at the bottom, every other screen
// pushed over it and shown alone. A screen finds the stack it lives in with `of(this)` and
// closes itself with `pop(this)`; the screen under it is shown again as it was left, the focus
// back on the control that had it when the screen was pushed (when it still stands). Escape,
// Alt+Left, the keyboard's Back key and the mouse's back button leave the top screen, as its
// arrow does (a dialog open over it takes those keys first).
class ScreenStack : public QStackedWidget
{
    Q_OBJECT

  public:
    explicit ScreenStack(QWidget *parent = nullptr);

    // The stack that holds `widget` (or one of its ancestors); nullptr when there is none.
    static ScreenStack *of(const QWidget *widget);

    // Shows `screen` over the current one and takes ownership of it. The first screen pushed is
    // the root and can never be popped.
    void push(QWidget *screen);

    // Closes the top screen, unless it is the root. Returns false when nothing was closed.
    bool pop();

    // Closes `screen` and every screen pushed after it; does nothing for the root or for a
    // screen that is not on this stack. Returns false when nothing was closed.
    bool pop(QWidget *screen);

    // A screen that asks before it is left (unsaved changes) takes the back keys and the mouse's
    // back button itself: while it is on top they call `handler` instead of closing it, and the
    // screen closes itself with pop(screen) once the user agrees. An empty handler removes it.
    void setBackHandler(QWidget *screen, std::function<void()> handler);

    QWidget *top() const;
    int depth() const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  signals:
    // `screen` left the stack; it is deleted on the next turn of the event loop, so a listener
    // may still read its results.
    void screenClosed(QWidget *screen);

  private:
    void closeTop();
    // The back keys: the top screen's handler, else pop(). False when nothing happened.
    bool back();

    QList<QPointer<QWidget>> m_screens;
    QHash<const QWidget *, std::function<void()>> m_backHandlers;
    QHash<const QWidget *, QPointer<QWidget>> m_pressed;
};

} // namespace vp
