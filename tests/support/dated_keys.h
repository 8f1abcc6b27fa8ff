#pragma once

// Keys as the window system sends them: each dated, in milliseconds of its own clock, as a double
// press or a key held down are told apart from separate presses.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vp::test {

enum class KeyMove { press, release, repeat };

// Sends `key` to `widget` (the focused widget of the application when none), dated `at`.
inline void sendDatedKey(QWidget *widget, KeyMove move, Qt::Key key, quint64 at)
{
    if (!widget) widget = QApplication::focusWidget();
    if (!widget) return;
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QKeyEvent event(move == KeyMove::release ? QEvent::KeyRelease : QEvent::KeyPress, key,
                    Qt::NoModifier, text, move == KeyMove::repeat);
    event.setTimestamp(at);
    QApplication::sendEvent(widget, &event);
}

// A press of `key` at `at` and its release 80 ms later.
inline void strikeDatedKey(QWidget *widget, Qt::Key key, quint64 at)
{
    sendDatedKey(widget, KeyMove::press, key, at);
    sendDatedKey(widget, KeyMove::release, key, at + 80);
}

} // namespace vp::test
