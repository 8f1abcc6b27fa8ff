#pragma once

#include "platform/worker_job.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/screen_stack.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScrollBar>
#include <QThreadPool>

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

// A shown main window of 1280 × 720 whose screen stack holds a plain screen, the one an editor is
// opened from.
struct HomeWindow
{
    HomeWindow()
    {
        window.resize(1280, 720);
        window.setCentralWidget(stack);
        stack->push(home);
        window.show();
        QCoreApplication::processEvents();
    }

    QMainWindow window;
    ScreenStack *stack = new ScreenStack;
    QWidget *home = new QWidget;
};

// What the last step left for later (an object deleted a turn later, rows made a turn later,
// pictures decoded on the picture reader's own thread and their arrival, work on the program's
// pool and on Qt's) is done before the next step is measured.
inline void settleLaterWork()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        workerPool().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        PictureReader::shared().waitForWorker();
    }
}

// What the event loop does before the next frame, then the frame drawn in `window`. Outside an
// event loop, the rows left behind are deleted only when asked.
inline void settleAndDraw(QWidget &window)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.repaint();
}

// Scrolls `bar` page by page from its top to its end, each page drawn in `window` as the user
// sees it. Returns how long each page took, in milliseconds, from the scroll (whose handlers make
// and release the rows) to the frame drawn.
inline std::vector<double> scrollPageByPage(QScrollBar *bar, QWidget &window)
{
    std::vector<double> frames;
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
        QElapsedTimer frame;
        frame.start();
        bar->setValue(value);
        settleAndDraw(window);
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
    return frames;
}

// A scroll page by page and its reference, alternated frame by frame.
struct ScrollFrames
{
    // From the scroll (whose handlers make and release the rows) to the frame drawn, in ms.
    std::vector<double> steps;
    // The frame just drawn, drawn again the same way with nothing moved, in ms.
    std::vector<double> redraws;
};

// Scrolls `bar` page by page from its top to its end as scrollPageByPage does, each step followed
// by the same frame drawn again with nothing moved: the measure and its reference alternate, on
// the same rows, each as warm as the other.
inline ScrollFrames scrollAgainstRedraw(QScrollBar *bar, QWidget &window)
{
    ScrollFrames frames;
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
        QElapsedTimer step;
        step.start();
        bar->setValue(value);
        settleAndDraw(window);
        frames.steps.push_back(double(step.nsecsElapsed()) / 1e6);
        QElapsedTimer redraw;
        redraw.start();
        settleAndDraw(window);
        frames.redraws.push_back(double(redraw.nsecsElapsed()) / 1e6);
    }
    return frames;
}

// The reference of a scroll: `count` frames of `window` drawn the same way with nothing moved,
// in milliseconds.
inline std::vector<double> redrawInPlace(QWidget &window, int count)
{
    std::vector<double> frames;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer frame;
        frame.start();
        settleAndDraw(window);
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
    return frames;
}

} // namespace vp::bench
