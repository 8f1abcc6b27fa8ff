// The program: owns the Qt application object for the whole event loop and hands over to the
// application module's one entry.
#include "app_entry.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    return vp::runApplication();
}
