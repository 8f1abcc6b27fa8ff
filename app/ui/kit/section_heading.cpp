#include "ui/kit/section_heading.h"

#include <QLabel>

namespace vp {

QLabel *makeSectionHeading(const QString &text, QWidget *parent, int pixelSize, const QColor &color)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

} // namespace vp
