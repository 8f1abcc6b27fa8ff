/*
 * Pushes the screen that `make` builds and completes with true once it closes, or with false at
 * once, building nothing, when `context` is null or in no stack.
 */
#include "ui/shell/open_screen.h"

#include "ui/kit/pushed_screen.h"
#include "ui/kit/screen_stack.h"

#include <QWidget>

#include <utility>

namespace vp {

QCoro::Task<bool> pushBuiltScreen(QWidget *context, std::function<QWidget *()> make)
{
    if (!context || !ScreenStack::of(context)) co_return false;
    QCoro::Task<> closed = pushUntilClosed(context, make());
    co_await std::move(closed);
    co_return true;
}

} // namespace vp
