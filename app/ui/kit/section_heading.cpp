#include "ui/kit/section_heading.h"

#include <QLabel>

namespace vp {

QLabel *makeSectionHeading(const QString &text, QWidget *parent, int pixelSize)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace vp
