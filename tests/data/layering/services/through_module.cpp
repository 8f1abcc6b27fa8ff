#include <QtGui/QColor>
#include <QtWidgets/QLabel>
#include <qaction.h>
