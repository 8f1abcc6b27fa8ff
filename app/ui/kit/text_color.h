#pragma once

#include <QColor>

class QLabel;
class QWidget;

namespace vp {

// Draws the widget's text in `color`, through its palette rather than a style sheet of its own.
void setTextColor(QWidget *widget, const QColor &color);

// The same for a label being built into a layout: returns it.
QLabel *coloured(QLabel *label, const QColor &color);

} // namespace vp
