/*
 * Builds one ChoiceChip per currency row in a flow layout and stores each chip's code in a dynamic
 * property, so setChosen() can later learn which code a chip stands for. A tap only emits tapped()
 * with that code; selection changes only when the owner calls setChosen().
 */
#include "ui/item_dialogs/currency_chips.h"

#include "ui/kit/choice_chip.h"
#include "ui/kit/flow_layout.h"

namespace vp {

namespace {

// Property key under which each chip keeps its currency code; setChosen() reads it back.
const char *const kCode = "code";

} // namespace

CurrencyChips::CurrencyChips(const QList<FinanceCurrency> &table, const QString &prefix,
                             QWidget *parent)
    : QWidget(parent)
{
    auto *flow = new FlowLayout(this, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const FinanceCurrency &row : table) {
        auto *chip = new ChoiceChip(row.name, QString(), this);
        chip->setObjectName(prefix + row.code);
        chip->setToolTip(row.code);
        chip->setProperty(kCode, row.code);
        connect(chip, &ChoiceChip::clicked, this, [this, code = row.code] { emit tapped(code); });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
}

void CurrencyChips::setChosen(const QStringList &chosen, const QString &leftOut)
{
    for (ChoiceChip *chip : m_chips) {
        const QString code = chip->property(kCode).toString();
        // An empty leftOut hides nothing; otherwise only the chip equal to it is hidden, even if
        // it is also in chosen.
        chip->setVisible(leftOut.isEmpty() || code != leftOut);
        chip->setSelected(chosen.contains(code));
    }
}

} // namespace vp
