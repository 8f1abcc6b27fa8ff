#pragma once

#include <QObject>
#include <QPointer>

namespace vp {

// Whether a screen, sheet or dialog that awaited something may go on: it still exists and it is
// still shown. Being alive is not enough: a closed screen or dialog is hidden at once but deleted
// on a later turn of the event loop, and a coroutine resuming in between must neither open an
// alert over the window nor touch what the user has left. A page that a stack only covers (a
// screen under another one, a tab not selected) is still open and counts as shown, and so does a
// widget that nobody has shown or hidden yet. An object that is no widget (a dialog's state)
// answers for the widget that owns it.
bool stillShown(const QObject *object);

template <typename T> bool stillShown(const QPointer<T> &object)
{
    return stillShown(static_cast<const QObject *>(object.data()));
}

} // namespace vp
