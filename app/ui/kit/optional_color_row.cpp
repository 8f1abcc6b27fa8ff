/*
 * A switch row over a colour field, with the colour kept in m_color whether the field shows or
 * not. usesColor() compares the switch with SwitchMeans, so the opening state, the field's
 * visibility and value() all follow from that one test. Picking a colour or flipping the switch
 * emits changed().
 */
#include "ui/kit/optional_color_row.h"

#include "ui/kit/color_picker_field.h"
#include "ui/kit/switch_row.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace vp {

OptionalColorRow::OptionalColorRow(const QString &title, const QString &subtitle,
                                   const QString &colorLabel, const std::optional<QColor> &stored,
                                   const QColor &fallback, QWidget *parent, SwitchMeans means)
    : QWidget(parent), m_color(stored.value_or(fallback)), m_means(means)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const bool colorOn = stored.has_value();
    // The switch opens on when "has a colour" matches what it means: no stored colour with
    // SwitchMeans::automatic gives false == false, so it opens on.
    m_switch = new SwitchRow(title, subtitle, colorOn == (means == SwitchMeans::customColor), this);
    m_field = new ColorPickerField(
        colorLabel, m_color,
        [this](const QColor &color) {
            m_color = color;
            m_field->setColor(color);
            emit changed();
        },
        this);
    layout->addWidget(m_switch);
    layout->addWidget(m_field);
    // Run once here so that a colour turned off is hidden from the start, not only after the first
    // toggle.
    showField();
    connect(m_switch, &SwitchRow::toggled, this, [this] {
        showField();
        emit changed();
    });
}

bool OptionalColorRow::usesColor() const
{
    return m_switch->isOn() == (m_means == SwitchMeans::customColor);
}

std::optional<QColor> OptionalColorRow::value() const
{
    if (!usesColor()) return std::nullopt;
    return m_color;
}

void OptionalColorRow::setObjectNames(const QString &switchName, const QString &fieldName)
{
    m_switch->setObjectName(switchName);
    m_switch->toggle()->setObjectName(switchName);
    m_field->setObjectName(fieldName);
}

void OptionalColorRow::showField()
{
    m_field->setVisible(usesColor());
}

} // namespace vp
