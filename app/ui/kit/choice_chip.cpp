#include "ui/kit/choice_chip.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icons.h"

namespace vp {

namespace {

constexpr int kHeight = 32;
constexpr int kIconSize = 18;

} // namespace

ChoiceChip::ChoiceChip(const QString &text, const QString &icon, QWidget *parent)
    : QPushButton(text, parent), m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setIconSize(QSize(kIconSize, kIconSize));
    setAccessibleName(text);
    drawFocusRingOver(this, 8);
    restyle();
}

void ChoiceChip::setSelected(bool selected)
{
    if (m_selected == selected) return;
    m_selected = selected;
    restyle();
}

void ChoiceChip::restyle()
{
    const ColorScheme &scheme = appColorScheme();
    const QColor ink = m_selected ? scheme.onSecondaryContainer : scheme.onSurfaceVariant;
    // Selected shows the check mark in place of the chip's own icon, as chips do.
    const QString glyph = m_selected ? QStringLiteral("check") : m_icon;
    setIcon(glyph.isEmpty() ? QIcon() : materialIcon(glyph, ink, kIconSize));
    // The keyboard's place shows as the kit's ring (drawn over the chip, chosen or not), the
    // border staying as it is.
    setStyleSheet(
        QStringLiteral("QPushButton { min-height: %1px; max-height: %1px; padding: 0 12px;"
                       " border-radius: 8px; border: 1px solid %2; background: %3; color: %4; }")
            .arg(kHeight - 2)
            .arg((m_selected ? scheme.secondaryContainer : scheme.outlineVariant).name(),
                 m_selected ? scheme.secondaryContainer.name() : QStringLiteral("transparent"),
                 ink.name()));
    setAccessibleDescription(m_selected ? QStringLiteral("sélectionné") : QString());
}

} // namespace vp
