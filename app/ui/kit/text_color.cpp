/*
 * Both roles are set: labels paint with WindowText, editable and item widgets with Text.
 */
#include "ui/kit/text_color.h"

#include <QLabel>
#include <QPalette>

namespace vp {

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QLabel *coloured(QLabel *label, const QColor &color)
{
    setTextColor(label, color);
    return label;
}

} // namespace vp
