/*
 * Lets a coroutine push a screen and suspend until the screen leaves the stack. A shared Closing
 * state is finished by the stack's screenClosed signal for that screen or by the screen's
 * destruction, whichever comes first. The waiting coroutine is then resumed through a queued call
 * on the application object.
 */
#include "ui/kit/pushed_screen.h"

#include "ui/kit/screen_stack.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <coroutine>
#include <memory>
#include <utility>

namespace vp {

namespace {

struct Closing
{
    bool done = false;
    std::coroutine_handle<> waiter;

    void finish(const std::shared_ptr<Closing> &self)
    {
        // Both triggers can fire for one screen; the later one stops here.
        if (done) return;
        done = true;
        // With no waiter yet, await_ready sees done and the coroutine never suspends.
        if (!waiter || !qApp) return;
        QMetaObject::invokeMethod(
            qApp,
            [self] {
                // Exchanged out, so the handle is resumed at most once.
                if (std::coroutine_handle<> handle = std::exchange(self->waiter, {}))
                    handle.resume();
            },
            Qt::QueuedConnection);
    }
};

struct Closed
{
    std::shared_ptr<Closing> closing;

    bool await_ready() const noexcept { return closing->done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { closing->waiter = handle; }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<> pushUntilClosed(QWidget *context, QWidget *screen)
{
    ScreenStack *stack = context ? ScreenStack::of(context) : nullptr;
    if (!stack) {
        delete screen;
        co_return;
    }
    auto closing = std::make_shared<Closing>();
    QObject::connect(stack, &ScreenStack::screenClosed, screen,
                     [closing, guard = QPointer<QWidget>(screen)](QWidget *closed) {
                         if (closed == guard.data()) closing->finish(closing);
                     });
    QObject::connect(screen, &QObject::destroyed, qApp, [closing] { closing->finish(closing); });
    stack->push(screen);
    Closed closed{closing};
    co_await closed;
}

} // namespace vp
