/*
 * Builds a settings-page section heading through the shared heading helper, then adds the space
 * above and below it.
 */
#include "ui/legal_board/legal_section.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/section_heading.h"

#include <QLabel>

namespace vp {

QLabel *makeLegalSection(const QString &text, QWidget *parent)
{
    QLabel *label = makeSectionHeading(text, parent, 15, appColorScheme().primary);
    label->setContentsMargins(0, 18, 0, 8);
    return label;
}

} // namespace vp
