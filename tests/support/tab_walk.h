#pragma once

// The keyboard's road through a window: the stops Tab goes through, and whether each one shows
// that it has the focus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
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

// Every stop Tab goes through in `window` looks different with the focus and without it: none is
// a blind stop (a scroll area, a control that paints no focus).
inline void expectEveryStopDrawn(QWidget *window)
{
    const QList<QWidget *> stops = tabStops(window);
    EXPECT_FALSE(stops.isEmpty());
    for (QWidget *stop : stops) {
        stop->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(stop->hasFocus()) << describeStop(stop);
        const QImage withFocus = stop->grab().toImage();
        stop->clearFocus();
        EXPECT_NE(stop->grab().toImage(), withFocus) << describeStop(stop) << " draws no focus";
    }
}

} // namespace vp::test
