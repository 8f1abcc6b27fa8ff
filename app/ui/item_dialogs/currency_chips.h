#pragma once

#include "models/modules/finance_currencies.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vp {

class ChoiceChip;

// One filter chip per row of a currency table, in table order, flowing onto new lines as the
// width asks: the name as label, the code as tooltip, the object name `prefix` + code. The chips
// do not choose anything themselves: a tap is reported, and the owner applies its own rule (and
// its own message when a list is full) before showing the new choice.
class CurrencyChips : public QWidget
{
    Q_OBJECT

  public:
    CurrencyChips(const QList<FinanceCurrency> &table, const QString &prefix,
                  QWidget *parent = nullptr);

    // Selects the chips of `chosen` and hides the chip of `leftOut` (the reference currency,
    // which is never one of the listed ones); empty leaves every chip shown.
    void setChosen(const QStringList &chosen, const QString &leftOut = QString());

  signals:
    void tapped(const QString &code);

  private:
    QList<ChoiceChip *> m_chips;
};

} // namespace vp
