/*
 * Builds a wrapping plain-text label in the theme's secondary text colour, with French no-break
 * spaces applied to the text; a pixelSize of zero or less leaves the font size unchanged.
 */
#include "ui/kit/secondary_label.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/text_color.h"
#include "utils/french_spaces.h"

#include <QLabel>

namespace vp {

QLabel *makeSecondaryLabel(const QString &text, QWidget *parent, int pixelSize)
{
    auto *label = new QLabel(withNonBreakingSpaces(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setTextColor(label, appColorScheme().onSurfaceVariant);
    if (pixelSize > 0) {
        QFont font = label->font();
        font.setPixelSize(pixelSize);
        label->setFont(font);
    }
    return label;
}

} // namespace vp
