#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace vp {

// Pushes `screen` over the screens of `context`'s stack and completes once the user has left it
// (or it is gone some other way). Without a stack the screen is deleted and the task completes
// at once. The completion is resumed from the event loop, never from inside the click or the
// destructor that closed the screen.
QCoro::Task<> pushUntilClosed(QWidget *context, QWidget *screen);

} // namespace vp
