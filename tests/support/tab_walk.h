#pragma once

// The keyboard's road through a window: the stops Tab goes through.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>

namespace vp::test {

// What a stop is, for messages.
inline std::string describeStop(const QWidget *widget)
{
    return (QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
            widget->objectName() + QLatin1Char(' ') + widget->accessibleName())
        .toStdString();
}

// The stops Tab goes through in `window` (which must be active), from the first one it reaches
// until it comes back to one it has been through.
inline QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    if (QWidget *start = QApplication::focusWidget()) start->clearFocus();
    QTest::keyClick(window, Qt::Key_Tab);
    while (QWidget *stop = QApplication::focusWidget()) {
        if (stops.contains(stop) || stops.size() > 300) break;
        stops << stop;
        QTest::keyClick(stop, Qt::Key_Tab);
    }
    return stops;
}

} // namespace vp::test
