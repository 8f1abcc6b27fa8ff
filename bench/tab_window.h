#pragma once

#include "ui/kit/screen_stack.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScrollBar>

#include <vector>

namespace vp::bench {

// A shown main window of 900 × 800 whose screen stack the benchmarks push a tab on.
struct TabWindow
{
    TabWindow()
    {
        window.resize(900, 800);
        window.setCentralWidget(stack);
        window.show();
        QCoreApplication::processEvents();
    }

    QMainWindow window;
    ScreenStack *stack = new ScreenStack;
};

// Scrolls `bar` page by page from its top to its end, each page drawn in `window` as the user
// sees it. Returns how long each page took, in milliseconds.
inline std::vector<double> scrollPageByPage(QScrollBar *bar, QWidget &window)
{
    std::vector<double> frames;
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
        bar->setValue(value);
        QElapsedTimer frame;
        frame.start();
        QCoreApplication::processEvents();
        // Outside an event loop, the rows left behind are deleted only when asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.repaint();
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
    return frames;
}

} // namespace vp::bench
