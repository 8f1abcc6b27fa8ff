/*
 * Builds the theme row (caption, two chips, then a stretch) and hands each chip's click to the
 * callback as "light" or "dark". setValue only marks the chips, so the caller decides whether a
 * click changes the theme and calls setValue back with the result.
 */
#include "ui/kit/light_dark_picker.h"

#include "ui/kit/choice_chip.h"
#include "ui/kit/secondary_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vp {

LightDarkPicker::LightDarkPicker(const std::optional<QString> &value,
                                 std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("lightDarkPicker"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(makeSecondaryLabel(QStringLiteral("Thème"), this, 12));
    m_light = new ChoiceChip(QStringLiteral("Clair"), QStringLiteral("light_mode"), this);
    m_light->setObjectName(QStringLiteral("themeChipLight"));
    m_dark = new ChoiceChip(QStringLiteral("Foncé"), QStringLiteral("dark_mode"), this);
    m_dark->setObjectName(QStringLiteral("themeChipDark"));
    row->addWidget(m_light);
    row->addWidget(m_dark);
    row->addStretch();
    // The callback may be empty, and a click then reports nothing.
    connect(m_light, &ChoiceChip::clicked, this, [this] {
        if (m_onChanged) m_onChanged(QStringLiteral("light"));
    });
    connect(m_dark, &ChoiceChip::clicked, this, [this] {
        if (m_onChanged) m_onChanged(QStringLiteral("dark"));
    });
    setValue(value);
}

void LightDarkPicker::setValue(const std::optional<QString> &value)
{
    // An empty optional compares unequal to both strings, so no value leaves both chips
    // unselected.
    m_light->setSelected(value == QStringLiteral("light"));
    m_dark->setSelected(value == QStringLiteral("dark"));
}

} // namespace vp
