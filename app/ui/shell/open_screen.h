#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace vp {

// Pushes the screen that `make` builds over the screens of `context` and completes with true once
// the user has left it (or it is gone some other way); with false at once, building nothing, when
// `context` is in no stack. What the registry's entries of another part's screens do.
QCoro::Task<bool> pushBuiltScreen(QWidget *context, std::function<QWidget *()> make);

} // namespace vp
