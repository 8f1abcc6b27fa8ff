#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace vp {

class ChoiceChip;

// How numbers appear on an analog dial: the grey caption "Chiffres sur le cadran" and one chip
// per code of dialNumeralsChoices(), wrapping onto more lines when narrow. The chip of `value`
// is selected as given (the dialogs pass a normalised value); a tap on any chip is reported.
class DialNumeralsPicker : public QWidget
{
    Q_OBJECT

  public:
    DialNumeralsPicker(const QString &value, std::function<void(const QString &)> onChanged,
                       QWidget *parent = nullptr);

    void setValue(const QString &value);

  private:
    std::function<void(const QString &)> m_onChanged;
    QList<ChoiceChip *> m_chips;
};

} // namespace vp
