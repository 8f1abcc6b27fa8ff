/*
 * Builds a bold heading label at the given pixel size; the colour is applied only when valid, so
 * an invalid one keeps the inherited colour.
 */
#include "ui/kit/section_heading.h"

#include "ui/kit/text_color.h"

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
        setTextColor(label, color);
    }
    return label;
}

} // namespace vp
