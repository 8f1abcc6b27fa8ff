#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;

namespace vp {

class CurrencyChips;
class ItemDialog;
struct RoundModuleForm;

// The round currency rates' choice: the "Devise de référence" drop-down with its help text, and
// the currency and crypto-currency chips under their "N sur 6" headings. It edits the reference
// and the two lists of `form` (owned by the dialog, outliving this widget) through the form's
// own rules; a seventh code shows "6 au plus par liste." over `dialog` and changes nothing.
//
// Object names for tests: "baseChoice" (a QComboBox), "baseHelp", "currencyHeading",
// "cryptoHeading", and the chips "currency_USD", "crypto_BTC"… (one per code).
class RoundCurrencyChoice : public QWidget
{
    Q_OBJECT

  public:
    RoundCurrencyChoice(ItemDialog *dialog, RoundModuleForm *form, QWidget *parent = nullptr);

  signals:
    // The reference or a list changed.
    void changed();

  private:
    void toggle(bool (RoundModuleForm::*toggleIn)(const QString &), const QString &code);
    void refresh();

    QPointer<ItemDialog> m_dialog;
    RoundModuleForm *m_form;
    QComboBox *m_base = nullptr;
    QLabel *m_baseHelp = nullptr;
    QLabel *m_currencyHeading = nullptr;
    CurrencyChips *m_currencies = nullptr;
    QLabel *m_cryptoHeading = nullptr;
    CurrencyChips *m_cryptos = nullptr;
};

} // namespace vp
