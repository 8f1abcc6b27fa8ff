// The reference of the start-up benchmark: the least a Qt Widgets program does to show a window
// of the main window's size. It links Qt Widgets alone.
#include "first_frame.h"

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fenêtre"));
    window.resize(1280, 720);
    vp::bench::FirstFrameReporter reporter(&window);
    application.installEventFilter(&reporter);
    window.show();
    return QApplication::exec();
}
