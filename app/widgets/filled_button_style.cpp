/*
 * Styles a button with a style sheet built from the app scheme: a primary fill, a lighter primary
 * on hover, and on-surface fill and ink at 12 % and 38 % when disabled.
 */
#include "widgets/filled_button_style.h"

#include "utils/app_theme.h"

#include <QAbstractButton>

namespace vp {

void applyFilledButtonStyle(QAbstractButton *button)
{
    const ColorScheme &scheme = appColorScheme();
    QColor disabledFill = scheme.onSurface;
    disabledFill.setAlphaF(0.12f);
    QColor disabledInk = scheme.onSurface;
    disabledInk.setAlphaF(0.38f);
    // The disabled colours carry alpha, which name() in its default format drops, so they are
    // written as rgba() with alpha from 0 to 255.
    const auto rgba = [](const QColor &c) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(c.red())
            .arg(c.green())
            .arg(c.blue())
            .arg(c.alpha());
    };
    button->setStyleSheet(
        QStringLiteral("QAbstractButton { background: %1; color: %2; border: none;"
                       " border-radius: 18px; padding: 8px 20px; font-weight: 600; }"
                       "QAbstractButton:hover { background: %3; }"
                       "QAbstractButton:disabled { background: %4; color: %5; }")
            .arg(scheme.primary.name(), scheme.onPrimary.name(), scheme.primary.lighter(115).name(),
                 rgba(disabledFill), rgba(disabledInk)));
}

} // namespace vp
