#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace vp {

// Releases `object` one second from now on the event loop. A dialog that has just closed hands
// its input controls here instead of deleting them at once, while their last signals may still
// be on their way. The caller must not use the object afterwards.
inline void disposeLater(QObject *object)
{
    if (!object) return;
    QPointer<QObject> guard(object);
    QTimer::singleShot(1000, [guard] {
        if (guard) delete guard.data();
    });
}

} // namespace vp
