/*
 * Makes a dialog's title label: withNonBreakingSpaces() is applied, then the text is set as plain,
 * wrapped, at 1.35 times the label's default point size.
 */
#include "ui/kit/dialog_title.h"

#include "utils/french_spaces.h"

#include <QLabel>

namespace vp {

QLabel *makeDialogTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(withNonBreakingSpaces(text), parent);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.35);
    title->setFont(font);
    return title;
}

} // namespace vp
