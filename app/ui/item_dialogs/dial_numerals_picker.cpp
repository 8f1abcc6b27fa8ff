/*
 * Lays out a grey caption above a wrapping group of chips, one per dialNumeralsChoices() entry,
 * each holding its code in the "numeralsCode" property. A click only hands that code to onChanged;
 * which chip looks selected changes only through setValue(), which the constructor also calls once
 * with the starting value.
 */
#include "ui/item_dialogs/dial_numerals_picker.h"

#include "models/modules/dial_numerals.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/secondary_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vp {

DialNumeralsPicker::DialNumeralsPicker(const QString &value,
                                       std::function<void(const QString &)> onChanged,
                                       QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("dialNumeralsPicker"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(makeSecondaryLabel(QStringLiteral("Chiffres sur le cadran"), this, 12));
    auto *chips = new QWidget(this);
    auto *flow = new FlowLayout(chips);
    for (const DialNumeralsChoice &choice : dialNumeralsChoices()) {
        auto *chip = new ChoiceChip(choice.label, QString(), chips);
        chip->setObjectName(QStringLiteral("numeralsChip_%1").arg(choice.code));
        chip->setProperty("numeralsCode", choice.code);
        // An empty onChanged is allowed: the click is then ignored.
        connect(chip, &ChoiceChip::clicked, this, [this, code = choice.code] {
            if (m_onChanged) m_onChanged(code);
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    layout->addWidget(chips);
    setValue(value);
}

void DialNumeralsPicker::setValue(const QString &value)
{
    for (ChoiceChip *chip : m_chips) {
        // A value that matches no code leaves every chip unselected.
        chip->setSelected(chip->property("numeralsCode").toString() == value);
    }
}

} // namespace vp
