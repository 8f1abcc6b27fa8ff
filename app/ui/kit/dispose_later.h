#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace vp {

// Long enough for the last signals of a closed dialog's controls to have arrived.
inline constexpr std::chrono::milliseconds kDisposeDelay{1000};

// Releases `object` `delay` from now on the event loop. A dialog that has just closed hands its
// input controls here instead of deleting them at once, while their last signals may still be on
// their way. The caller must not use the object afterwards.
inline void disposeLater(QObject *object, std::chrono::milliseconds delay = kDisposeDelay)
{
    if (!object) return;
    QPointer<QObject> guard(object);
    QTimer::singleShot(delay, [guard] {
        if (guard) delete guard.data();
    });
}

} // namespace vp
