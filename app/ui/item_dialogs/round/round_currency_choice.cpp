/*
 * Binds a reference-currency drop-down and two chip sets to a RoundModuleForm that belongs to the
 * dialog. Each user action goes through the form's own setter or toggle; refresh() then reads the
 * form back into the help text, both headings and the chip selections, and changed() is emitted.
 * The widget keeps no selection of its own, so after each accepted change the order is: change the
 * form, refresh, emit.
 */
#include "ui/item_dialogs/round/round_currency_choice.h"

#include "models/modules/finance_currencies.h"
#include "models/modules/round_module_form.h"
#include "ui/item_dialogs/currency_chips.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/snack_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vp {

namespace {

constexpr int kHeadingSize = 14;

// A section heading created with empty text, which refresh() fills from the form; the object name
// lets tests find it.
QLabel *heading(QWidget *parent, const QString &name)
{
    QLabel *label = makeSectionHeading(QString(), parent, kHeadingSize);
    label->setObjectName(name);
    label->setContentsMargins(0, 8, 0, 0);
    return label;
}

} // namespace

RoundCurrencyChoice::RoundCurrencyChoice(ItemDialog *dialog, RoundModuleForm *form, QWidget *parent)
    : QWidget(parent), m_dialog(dialog), m_form(form)
{
    // A stored list may name the reference itself: it leaves at once, so the heading's count and
    // the six-code limit speak of the same list (the save never writes the reference anyway).
    m_form->setBase(m_form->base);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    layout->addWidget(new QLabel(QStringLiteral("Devise de référence"), this));
    m_base = new QComboBox(this);
    m_base->setObjectName(QStringLiteral("baseChoice"));
    for (const FinanceCurrency &row : financeBaseCurrencies())
        m_base->addItem(row.name, row.code);
    // findData returns -1 when the stored reference is not offered, and qMax then shows the first
    // entry. The form keeps its own base until the user picks one, since setCurrentIndex does not
    // emit activated.
    m_base->setCurrentIndex(qMax(0, m_base->findData(m_form->base)));
    connect(m_base, &QComboBox::activated, this, [this] {
        const QVariant code = m_base->currentData();
        // An entry without data becomes no reference rather than an empty code.
        m_form->setBase(code.isValid() ? std::optional<QString>(code.toString()) : std::nullopt);
        refresh();
        emit changed();
    });
    layout->addWidget(m_base);
    m_baseHelp = makeGreyNote(QString(), this);
    m_baseHelp->setObjectName(QStringLiteral("baseHelp"));
    layout->addWidget(m_baseHelp);

    m_currencyHeading = heading(this, QStringLiteral("currencyHeading"));
    layout->addWidget(m_currencyHeading);
    m_currencies = new CurrencyChips(financeCurrencies(), QStringLiteral("currency_"), this);
    connect(m_currencies, &CurrencyChips::tapped, this,
            [this](const QString &code) { toggle(&RoundModuleForm::toggleCurrency, code); });
    layout->addWidget(m_currencies);

    m_cryptoHeading = heading(this, QStringLiteral("cryptoHeading"));
    layout->addWidget(m_cryptoHeading);
    m_cryptos = new CurrencyChips(financeCryptos(), QStringLiteral("crypto_"), this);
    connect(m_cryptos, &CurrencyChips::tapped, this,
            [this](const QString &code) { toggle(&RoundModuleForm::toggleCrypto, code); });
    layout->addWidget(m_cryptos);

    refresh();
}

void RoundCurrencyChoice::toggle(bool (RoundModuleForm::*toggleIn)(const QString &),
                                 const QString &code)
{
    // The form refuses a toggle that would exceed its limit. Nothing is refreshed or emitted then,
    // so the chips keep showing the unchanged list.
    if (!(m_form->*toggleIn)(code)) {
        showSnackBar(m_dialog, QStringLiteral("6 au plus par liste."));
        return;
    }
    refresh();
    emit changed();
}

void RoundCurrencyChoice::refresh()
{
    m_baseHelp->setText(m_form->baseHelp());
    m_currencyHeading->setText(m_form->currencyHeading());
    // Only the currency chips receive the reference; the crypto chips get their list alone.
    m_currencies->setChosen(m_form->currencies, m_form->base);
    m_cryptoHeading->setText(m_form->cryptoHeading());
    m_cryptos->setChosen(m_form->cryptos);
}

} // namespace vp
